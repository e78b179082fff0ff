/*
 * Puts soldiers, a health bar and enemy bullets into a CombatScene, acts on them with bullet hits,
 * messages and time steps, then reads back health, tags, clips and surviving objects. Health
 * changes can be read right after a hit or message, while the removal of objects is checked after
 * at least one step. ObjectRef values are held across steps because they turn false once their
 * object is gone. The golden bullet flag is static and outlives a scene, so the test that sets it
 * also clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemy_bullet_mover.h"
#include "combat/enemy_controller.h"
#include "combat/health_bar_controller.h"
#include "combat_fixture.h"
#include "platform/media/animation.h"
#include "weapon/golden_effect_controller.h"

namespace bc {
namespace {

using combat_test::CombatScene;

const Vec3 ahead{0.0f, 0.0f, 60.0f};

// Rounds the foreground's x scale to a whole percent, so 0.5 gives 50. The bar must have a child
// named "health_fg", as the result of find is used unchecked.
int health_bar_fraction_percent(enemy_controller& s) {
    return static_cast<int>(std::lround(s.health_dis_contrl->transform().find("health_fg")->transform().local_scale().x * 100.0f));
}

TEST(Soldier, ABulletWithoutDamageKillsOnTheSecondHitAndTheDeadOnlyBleed) {
    CombatScene scene;
    enemy_controller& s = scene.soldier(ahead);
    const ObjectRef ring = s.ring_target;
    // The same bullet object is used for two hits on purpose: the first costs 50 health, the
    // repeat costs nothing, and it takes a new bullet to bring 50 down to 0.
    Object& tracer = scene.bullet(-1);

    scene.hit(s, tracer);
    EXPECT_EQ(s.health_value, 50);
    EXPECT_FALSE(s.is_dead);
    EXPECT_EQ(health_bar_fraction_percent(s), 50);
    scene.hit(s, tracer);
    EXPECT_EQ(s.health_value, 50) << "one bullet hurts once, through the volume or the ring";
    scene.hit(s, scene.bullet(-1));
    EXPECT_EQ(s.health_value, 0);
    EXPECT_TRUE(s.is_soldier_dead);
    EXPECT_EQ(s.object().tag(), "dead_soldier");
    EXPECT_TRUE(s.anim->is_playing(s.animations[enemy_controller::death_clip]));
    scene.t.step();
    EXPECT_FALSE(ring) << "a dead soldier can no longer be scored";

    // Still hit while it lies there: it loses health and bleeds, but does not die again.
    const std::size_t blood_before = scene.count_named("soldier_blood");
    // A dead soldier still loses the usual 50, going from 0 to -50, unlike with the messages
    // tested below.
    scene.hit(s, scene.bullet(-1));
    EXPECT_EQ(s.health_value, -50);
    EXPECT_EQ(scene.count_named("soldier_blood"), blood_before + 1);
    const ObjectRef body = s.object().ref();
    // 3.9 s stops short of the 4 s limit and the further 0.2 s passes it.
    scene.t.step_seconds(3.9f);
    EXPECT_TRUE(body) << "removed 4 s after the first death, not the last hit";
    scene.t.step_seconds(0.2f);
    EXPECT_FALSE(body);
}

// The messages that hurt a soldier: what each leaves of 100 health, and what it does dead.
struct MessageCause {
    const char* name;
    Value arg;
    int health_after;
    // Index into the soldier's animations, compared only when health_after is 0 or less.
    std::size_t death_clip;
};

TEST(Soldier, EveryMessageCauseHurtsTheLivingAndIsIgnoredByTheDead) {
    // Starting from 100, "damage" takes 200 whatever its amount: 7 here and 1 in the next test
    // both leave -100. "damage_is" drops the fraction, so 49.9 takes 49 and leaves 51, and 100.9
    // takes 100. The explosion lies exactly 15 units away, which still kills.
    const MessageCause causes[] = {
        {"damage", Value{7}, -100, enemy_controller::death_clip},
        {"damage_is", Value{49.9f}, 51, enemy_controller::death_clip},
        {"damage_is", Value{100.9f}, 0, enemy_controller::death_clip},
        {"explode", Value{ahead + Vec3(15.0f, 0.0f, 0.0f)}, 0, enemy_controller::explosion_death_clip},
        {"die_with_air_strike", Value{}, -900, enemy_controller::death_clip},
    };
    for (const MessageCause& c : causes) {
        CombatScene scene;
        enemy_controller& s = scene.soldier(ahead);
        scene.world().send_message(s.object(), Msg(c.name), c.arg);
        EXPECT_EQ(s.health_value, c.health_after) << c.name;
        // The 49.9 case leaves the soldier alive, so it has no death clip to check.
        if (c.health_after > 0) continue;
        EXPECT_EQ(s.current_animation, s.animations[c.death_clip]) << c.name;
        // Dead: every message cause is ignored.
        for (const MessageCause& again : causes) scene.world().send_message(s.object(), Msg(again.name), again.arg);
        EXPECT_EQ(s.health_value, c.health_after) << c.name;
    }
}

TEST(Soldier, DamageLogsTheNewHealthAndTheAirStrikeLeavesItsBlast) {
    CombatScene scene;
    enemy_controller& s = scene.soldier(ahead);
    scene.world().send_message(s.object(), "damage"_msg, 1);
    EXPECT_TRUE(scene.t.logged("damage is called -100"));
    enemy_controller& other = scene.soldier(ahead + Vec3(5.0f, 0.0f, 0.0f));
    scene.world().send_message(other.object(), "die_with_air_strike"_msg);
    EXPECT_EQ(scene.count_named("air_strike_blast"), 1u);
}

TEST(Soldier, ExplodeReachesExactlyFifteenUnitsAndDropsTheBodyUnderGravity) {
    CombatScene scene;
    enemy_controller& near = scene.soldier(ahead);
    enemy_controller& far = scene.soldier(ahead + Vec3(0.0f, 0.0f, 30.0f));
    // The blast is at z 75, midway between the soldiers at 60 and 90. The near one is exactly 15
    // units away and dies; for the far one the point is moved back to 74.999, making it 15.001
    // units, and it lives.
    const Vec3 blast = ahead + Vec3(0.0f, 0.0f, 15.0f);
    scene.world().send_message(near.object(), "explode"_msg, blast);
    scene.world().send_message(far.object(), "explode"_msg, blast - Vec3(0.0f, 0.0f, 0.001f));
    EXPECT_EQ(near.health_value, 0);
    EXPECT_TRUE(near.object().get<RigidBody>()->use_gravity());
    EXPECT_FALSE(near.object().get<RigidBody>()->is_kinematic());
    EXPECT_EQ(near.anim->state(near.animations[enemy_controller::explosion_death_clip])->speed, 0.8f);
    EXPECT_EQ(far.health_value, 100);
    // The survivor shows the living state, kinematic and without gravity, which the explosion
    // reverses for the dead one.
    EXPECT_FALSE(far.object().get<RigidBody>()->use_gravity());
    EXPECT_TRUE(far.object().get<RigidBody>()->is_kinematic());
}

TEST(Soldier, ABulletAbove80BlastsTheOtherSoldiersWithinFifteenUnits) {
    // The limit is strict: 80 blasts nobody, 81 kills the neighbour at 10 units but not the one at
    // 20. The soldier hit loses just the bullet's own amount, so 81 leaves it 19.
    for (const int amount : {80, 81}) {
        CombatScene scene;
        enemy_controller& hit = scene.soldier(ahead);
        enemy_controller& close = scene.soldier(ahead + Vec3(10.0f, 0.0f, 0.0f));
        enemy_controller& distant = scene.soldier(ahead + Vec3(20.0f, 0.0f, 0.0f));
        scene.hit(hit, scene.bullet(amount));
        EXPECT_EQ(hit.health_value, 100 - amount);
        EXPECT_EQ(close.health_value, amount == 81 ? 0 : 100) << amount;
        EXPECT_EQ(distant.health_value, 100) << amount;
    }
}

TEST(Soldier, TheBulletThatKillsIsToldToGoOff) {
    CombatScene scene;
    enemy_controller& s = scene.soldier(ahead);
    // Two bullets of 60 take health from 100 to 40 and then to -20, so the second one kills.
    const ObjectRef first = scene.bullet(60).ref();
    scene.hit(s, *first);
    scene.t.step();
    EXPECT_TRUE(first) << "a hit that does not kill leaves the bullet flying";
    const ObjectRef second = scene.bullet(60).ref();
    scene.hit(s, *second);
    scene.t.step();
    EXPECT_TRUE(s.is_soldier_dead);
    EXPECT_FALSE(second) << "its damage component went off on \"Active\"";
    EXPECT_TRUE(first);
}

// Lets the soldier fire until it has made `bullets` of them; returns their aim points.
std::vector<Vec3> fire(CombatScene& scene, enemy_controller& s, std::size_t bullets) {
    // Counts the bullets of the whole scene, so the caller should have one soldier shooting. The
    // result can hold more than asked for, or fewer if 4000 steps run out, which is why the caller
    // checks its size.
    std::vector<Vec3> aims;
    std::vector<ObjectRef> seen;
    scene.t.step_until(
        [&] {
            for (enemy_bullet_mover* b : scene.world().find_all<enemy_bullet_mover>()) {
                // A bullet stays in the world over several polls; remembering its reference
                // records its aim point once.
                if (std::find(seen.begin(), seen.end(), b->object().ref()) != seen.end()) continue;
                seen.push_back(b->object().ref());
                aims.push_back(b->target);
            }
            return aims.size() >= bullets;
        },
        4000);
    (void)s;
    return aims;
}

TEST(Soldier, EveryFifthBulletGoesAtTheRecordedPlayerTheRestScatterAroundTheCamera) {
    CombatScene scene;
    enemy_controller& s = scene.soldier(ahead);
    // Taken before the alarm, since the soldier keeps the player's position from that time.
    const Vec3 recorded = scene.player().transform().position();
    scene.world().send_message(s.object(), "start_shooting"_msg);
    EXPECT_FALSE(s.is_running);
    // The player moves on; the fifth bullets still go where it was, the others around the camera.
    scene.player().transform().set_position(recorded + Vec3(0.0f, 0.0f, 3.0f));
    const Vec3 eye = scene.player().transform().position();
    const std::vector<Vec3> aims = fire(scene, s, 15);
    ASSERT_GE(aims.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        // The index starts at 0, so 4, 9 and 14 are the fifth, tenth and fifteenth bullets.
        if ((i + 1) % 5 == 0) {
            EXPECT_EQ(aims[i], recorded) << "bullet " << i + 1;
            continue;
        }
        const Vec3 d = aims[i] - eye;
        // The x offset is a whole number, one of -2, -1, 0 or 1, while y may take fractions
        // between its limits and z does not scatter.
        EXPECT_TRUE(d.x >= -2.0f && d.x <= 1.0f && d.x == std::floor(d.x)) << "bullet " << i + 1 << " x " << d.x;
        EXPECT_TRUE(d.y >= -1.5f && d.y <= 0.5f) << "bullet " << i + 1 << " y " << d.y;
        EXPECT_EQ(d.z, 0.0f);
    }
}

TEST(Soldier, NoBulletsWhileTheBulletCameraRunsButTheFiringClipGoesOn) {
    CombatScene scene;
    enemy_controller& s = scene.soldier(ahead);
    scene.world().send_message(s.object(), "start_shooting"_msg);
    // Static, so it would carry over into later tests if it were not set back to false below.
    golden_effect_controller::is_golden_bullet = true;
    int firing_starts = 0;
    const AnimationState* firing = s.anim->state(s.animations[enemy_controller::firing_clip]);
    bool was_playing = false;
    for (int i = 0; i < 180; ++i) {
        scene.t.step();
        // Counts changes from not playing to playing, so a clip that runs over many steps counts
        // as one start.
        if (firing->is_playing() && !was_playing) ++firing_starts;
        was_playing = firing->is_playing();
    }
    EXPECT_GE(firing_starts, 3);
    EXPECT_TRUE(scene.world().find_all<enemy_bullet_mover>().empty());
    EXPECT_EQ(s.bullet_count, 0);
    golden_effect_controller::is_golden_bullet = false;
    scene.t.step_seconds(1.0f);
    EXPECT_GT(s.bullet_count, 0);
}

TEST(Soldier, AParatrooperDropsFiftyUnitsLandsAndFiresHalfASecondLater) {
    CombatScene scene;
    Object& p = scene.spawn("enemy_paratrooper", ahead);
    auto& c = *p.get<enemy_controller>();
    // The drop starts 50 units above the spawn point and aims 0.3 below it.
    EXPECT_EQ(p.transform().position(), ahead + Vec3(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(c.target_point, ahead - Vec3(0.0f, 0.3f, 0.0f));
    scene.world().send_message(p, "start_shooting"_msg);
    EXPECT_TRUE(c.is_running) << "paratroopers ignore the alarm";
    ASSERT_TRUE(scene.t.step_until([&] { return glm::length(p.transform().position() - c.target_point) <= 0.2f; }, 1200));
    // A few steps let the landing take effect: the parachute is hidden, but is_running holds until
    // the half second has passed, which the 0.6 s below covers.
    scene.t.step(5);
    EXPECT_FALSE(c.parachute_obj->active_self());
    EXPECT_TRUE(c.is_running);
    scene.t.step_seconds(0.6f);
    EXPECT_FALSE(c.is_running);
    EXPECT_EQ(c.current_animation, c.animations[enemy_controller::firing_clip]);
    EXPECT_GT(c.bullet_count, 0);
}

TEST(Soldier, ScoringItsRingKillsItAndTheScoreGoesToTheRules) {
    CombatScene scene;
    Object& rules = scene.world().create("rules");
    // The score of 10 sent to the ring has to arrive at the object with this tag, so it is made
    // before the hit.
    rules.set_tag("ingamegui");
    auto& recorder = rules.add<combat_test::RulesStandIn>();
    enemy_controller& s = scene.soldier(ahead);
    scene.world().send_message(*s.ring_target.get(), "bullet_hit_score"_msg, 10);
    EXPECT_EQ(recorder.scores, std::vector<int>{10});
    EXPECT_TRUE(s.is_soldier_dead);
    // Death changes the tag, and with one soldier in the scene none is left to find.
    EXPECT_EQ(scene.world().find_with_tag("enemy_soldier"), nullptr);
}

// For a bar 3 units wide, x is -1.5 * (1 - scale): health 50 gives scale 0.5 and x -0.75, which
// keeps the left end in place.
struct BarCase {
    int health;
    float scale;
    float x;
};

TEST(HealthBar, ShrinksTowardItsLeftEndAndClampsToTheBar) {
    CombatScene scene;
    Object& bar = scene.world().create("bar");
    Object& fg = scene.world().create("fg", &bar);
    bar.add<health_bar_controller>().fg_object = fg.ref();
    // 250 and -40 go beyond both ends and must give the same bar as 100 and 0.
    for (const BarCase& c : {BarCase{100, 1.0f, 0.0f}, BarCase{250, 1.0f, 0.0f}, BarCase{50, 0.5f, -0.75f},
                             BarCase{0, 0.0f, -1.5f}, BarCase{-40, 0.0f, -1.5f}}) {
        scene.world().send_message(bar, "change_health"_msg, c.health);
        EXPECT_FLOAT_EQ(fg.transform().local_scale().x, c.scale) << c.health;
        EXPECT_FLOAT_EQ(fg.transform().local_position().x, c.x) << c.health;
    }
}

TEST(EnemyBullet, DamageGrowsWithTheLevelFromTwoToFive) {
    // The pairs sit around the steps: level 5 still gives 2 and level 6 gives 3, while 10 reaches
    // the cap of 5 that 30 also gets.
    const std::pair<int, float> table[] = {{1, 2.0f}, {5, 2.0f}, {6, 3.0f}, {7, 3.0f}, {9, 4.0f}, {10, 5.0f}, {30, 5.0f}};
    for (const auto& [level, damage] : table) EXPECT_EQ(enemy_bullet_mover::bullet_damage(level), damage) << level;
    // A bullet takes it when it first runs, then hurts the player it passes through.
    CombatScene scene(Vec3(0.0f, 1.6f, 0.0f), 7);
    Object& bullet = scene.spawn("enemy_bullet", ahead);
    bullet.get<enemy_bullet_mover>()->target = scene.player().transform().position();
    scene.t.step(40);
    // Level 7 gives 3, and the list holds one entry, so passing through the player hurts once.
    EXPECT_EQ(scene.player_damage().damage, std::vector<float>{3.0f});
}

TEST(EnemyBullet, ARocketAtItsAimPointHurtsThePlayerOneTimeInFour) {
    int hurt = 0;
    for (int i = 0; i < 40; ++i) {
        CombatScene scene(Vec3(0.0f, 1.6f, 0.0f));
        // Seeds 1 to 40 make the random draws repeatable.
        scene.world().random().seed(static_cast<std::uint64_t>(i + 1));
        Object& rocket = scene.spawn("enemy_rocket", ahead);
        // With the aim point away from the player, damage can't come from the rocket passing
        // through.
        rocket.get<enemy_bullet_mover>()->target = Vec3(30.0f, 1.0f, 10.0f);  // clear of the player
        const ObjectRef flying = rocket.ref();
        scene.t.step(60);
        EXPECT_FALSE(flying) << "removed on arrival";
        for (float d : scene.player_damage().damage) {
            EXPECT_EQ(d, 7.0f);
            ++hurt;
        }
    }
    // One in four of 40 rockets would be 10 hits; the bounds accept 4 to 19.
    EXPECT_GT(hurt, 3);
    EXPECT_LT(hurt, 20);
}

}  // namespace
}  // namespace bc
