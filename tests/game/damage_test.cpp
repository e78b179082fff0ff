#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Damage.h"
#include "combat/enemy_controller.h"
#include "combat_fixture.h"
#include "content/rifle_templates.h"
#include "combat/DamageManager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

constexpr float fixed_frame = 0.02f;  // one physics step a frame

// Stands in for a soldier: keeps the points of the "explode" messages it hears.
class soldier_stand_in : public Behaviour {
    BC_BEHAVIOUR(soldier_stand_in, Behaviour)
public:
    std::vector<Vec3> explosions;
    void explode(Vec3 point) { explosions.push_back(point); }
};
BC_MESSAGES(soldier_stand_in, BC_HANDLER(soldier_stand_in, explode))

// Stands in for an enemy vehicle or post, which hears "explode" with no argument.
class enemy_stand_in : public Behaviour {
    BC_BEHAVIOUR(enemy_stand_in, Behaviour)
public:
    int explosions = 0;
    void explode() { ++explosions; }
};
BC_MESSAGES(enemy_stand_in, BC_HANDLER(enemy_stand_in, explode))

Object& make_effect(World& w) {
    // Tests register this as the template "effect" and find the copies by tag, so the tag has to
    // match the one they search for.
    Object& effect = w.create("effect");
    effect.set_tag("effect");
    return effect;
}

// `size` is the full edge length, so the default box reaches half a unit from its centre on each
// side. The distances in the tests below count on that.
Object& destructible(World& w, const std::string& name, const Vec3& at, const Vec3& size = Vec3(1.0f)) {
    Object& o = w.create(name);
    o.transform().set_position(at);
    o.add<BoxCollider>(size);
    o.add<DamageManager>();
    return o;
}

// Destructible boxes and a projectile at the origin that flies at +X into `wall`, 3 units ahead.
struct ProjectileScene {
    explicit ProjectileScene(const std::string& wall_tag = "Untagged") {
        // The template is registered before the objects are built, so a component can look it up
        // by name from the start.
        t.world().templates().add("effect", make_effect);
        t.build([&](World& w) {
            wall = &destructible(w, "wall", Vec3(3.0f, 0.0f, 0.0f));
            wall->set_tag(wall_tag);
            projectile = &w.create("projectile");
            projectile->set_tag("Bullet");
            projectile->add<SphereCollider>(0.25f);
            // Without gravity the shot stays on the X axis and meets the wall squarely.
            projectile->add<RigidBody>(0.1f).set_use_gravity(false);
            damage = &projectile->add<Damage>();
        });
    }

    // Launches the projectile at the wall and lets it arrive.
    void fire() {
        // At 20 units a second the shot covers 0.4 units a frame, so 20 frames allow 8 units. The
        // gap between the two surfaces is 3 - 0.5 - 0.25 = 2.25, so the hit falls well within the
        // run.
        projectile->get<RigidBody>()->set_velocity(Vec3(20.0f, 0.0f, 0.0f));
        t.step(20, fixed_frame);
    }

    // Reads through a plain pointer, so it is meant for cases where the wall outlives the hit: one
    // blow of 20 leaves it 80.
    int wall_hp() const { return wall->get<DamageManager>()->HP; }

    TestWorld t;
    // These pointers are not cleared when the world removes an object. A test that expects a
    // removal keeps the result of ref() and checks that instead.
    Object* wall = nullptr;
    Object* projectile = nullptr;
    Damage* damage = nullptr;
};

TEST(Projectiles, FiveHitsOfTwentyDestroyAHundredAndAWreckBelowZeroIgnoresMore) {
    ProjectileScene s;
    DamageManager& health = *s.wall->get<DamageManager>();
    health.Effect = "effect";
    const ObjectRef wall_ref = s.wall->ref();
    for (int hit = 1; hit <= 4; ++hit) {
        // The qualifier is needed because inside the class Damage the plain name means the class
        // itself and hides the field of the base.
        health.ApplyDamage(s.damage->DamageBase::Damage);
        s.t.step();
        // An ASSERT, because `health` refers into the wall and must not be used once the wall is
        // gone.
        ASSERT_TRUE(wall_ref) << "gone after hit " << hit;
        EXPECT_EQ(health.HP, 100 - 20 * hit);
    }
    health.ApplyDamage(20);
    // A second blow in the same frame must not make a second wreck.
    health.ApplyDamage(20);
    // Read before the step: the wall is still there in the frame of the fatal blow and goes with
    // the next step.
    EXPECT_EQ(health.HP, 0);
    s.t.step();
    EXPECT_FALSE(wall_ref);
    EXPECT_EQ(s.t.world().find_all_with_tag("effect").size(), 1u);

    Object& below = s.t.world().create("below");
    DamageManager& wreck = below.add<DamageManager>();
    // If the blow were subtracted, this would end at -21; staying at -1 shows that it was ignored.
    wreck.HP = -1;
    wreck.ApplyDamage(20);
    s.t.step();
    EXPECT_EQ(wreck.HP, -1);
    EXPECT_TRUE(below.ref());
}

TEST(Projectiles, TheWreckGoesUnderTheObjectNamedParent) {
    TestWorld t;
    t.world().templates().add("effect", make_effect);
    Object* holder = nullptr;
    Object* post = nullptr;
    t.build([&](World& w) {
        holder = &w.create("parent");
        post = &destructible(w, "post", Vec3(5.0f, 0.0f, 1.0f));
        post->get<DamageManager>()->Effect = "effect";
    });
    // One blow spends the whole 100. The effect is looked up without a step in between, so it has
    // to be made during this call.
    post->get<DamageManager>()->ApplyDamage(100);
    Object* wreck = t.world().find_with_tag("effect");
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->transform().parent(), holder);
    EXPECT_TRUE(math::approx(wreck->transform().position(), Vec3(5.0f, 0.0f, 1.0f)));
}

struct ContactCase {
    const char* wall_tag;
    bool hurts;
};

TEST(Projectiles, AContactHurtsAndGoesOffUnlessTheOtherIsParticleOrOfTheSameTag) {
    // "Bullet" is the tag the projectile itself carries. Each case gets a new scene, so no damage
    // carries over.
    for (const ContactCase& c : {ContactCase{"Untagged", true}, ContactCase{"Particle", false},
                                 ContactCase{"Bullet", false}}) {
        SCOPED_TRACE(c.wall_tag);
        ProjectileScene s(c.wall_tag);
        const ObjectRef shot = s.projectile->ref();
        s.fire();
        // The one flag decides both outcomes: a hit costs the wall 20 and uses up the shot, a
        // contact that does not count leaves both as they were.
        EXPECT_EQ(s.wall_hp(), c.hurts ? 80 : 100);
        EXPECT_EQ(!shot, c.hurts);
    }
}

TEST(Projectiles, OnlyAProjectileAboveEightyExplodesTheSoldiersAtItsPoint) {
    for (int amount : {80, 81}) {
        SCOPED_TRACE(amount);
        ProjectileScene s;
        Object& soldier = s.t.world().create("soldier");
        soldier.set_tag("enemy_soldier");
        soldier_stand_in& log = soldier.add<soldier_stand_in>();
        s.damage->DamageBase::Damage = amount;
        s.fire();
        // An ASSERT, since the next check reads the first element.
        ASSERT_EQ(log.explosions.size(), amount > 80 ? 1u : 0u);
        if (amount > 80) {
            // The shot's centre is at 3 - 0.5 - 0.25 = 2.25 when the surfaces meet. It moves 0.4
            // units a frame, hence the tolerance.
            EXPECT_NEAR(log.explosions[0].x, 2.25f, 0.3f);
        }
    }
}

TEST(Projectiles, AnEnemyHitHearsExplode) {
    ProjectileScene s("Enemy");
    // Added to the wall itself, so the object that is struck is also the one that listens.
    enemy_stand_in& enemy = s.wall->add<enemy_stand_in>();
    s.fire();
    EXPECT_EQ(enemy.explosions, 1);
    EXPECT_EQ(s.wall_hp(), 80);
}

TEST(Projectiles, AnExplosiveShotDamagesAndPushesWhatLiesWithinItsRadiusOnce) {
    ProjectileScene s;
    s.damage->Explosive = true;
    World& w = s.t.world();
    // The near box's edge lies just inside 20 units of the origin, the far one's just outside.
    Object& near = destructible(w, "near", Vec3(-20.4f, 0.0f, 0.0f));
    // The reach is measured to the collider, not to the centre: near has its centre at 20.4 but
    // its edge at 19.9, while the edge of far is at 20.1.
    Object& far = destructible(w, "far", Vec3(0.0f, 0.0f, -20.6f));
    Object& crate = w.create("crate");
    crate.transform().set_position(Vec3(0.0f, 0.0f, 10.0f));
    crate.add<BoxCollider>();
    // The crate has a body but no DamageManager, so it shows the push alone.
    crate.add<RigidBody>().set_use_gravity(false);
    // Three colliders of one object: it is still hit once.
    Object& twin = destructible(w, "twin", Vec3(0.0f, 5.0f, 0.0f));
    twin.add<BoxCollider>(Vec3(0.5f), Vec3(0.5f, 0.0f, 0.0f));
    // This collider sits on a child object, so the blast has to trace it back to twin. Counting
    // each collider would leave 40 instead of 80.
    w.create("twin_part", &twin).add<BoxCollider>(Vec3(1.0f), Vec3(0.0f, 1.0f, 0.0f));
    s.t.step(1, fixed_frame);

    // Sent twice within one frame, before the projectile is removed; a second blast would leave
    // the wall at 60.
    w.send_message(*s.projectile, "Active");
    w.send_message(*s.projectile, "Active");
    s.t.step(1, fixed_frame);
    EXPECT_EQ(s.wall_hp(), 80);
    EXPECT_EQ(near.get<DamageManager>()->HP, 80);
    EXPECT_EQ(far.get<DamageManager>()->HP, 100);
    EXPECT_EQ(twin.get<DamageManager>()->HP, 80);
    // The crate lies at +Z from the blast, so a push away from it gives a positive z.
    EXPECT_GT(crate.get<RigidBody>()->velocity().z, 0.0f);
}

TEST(Projectiles, ABuildingAndTheContactBothSetItOffButItGoesOffOnce) {
    ProjectileScene s("building_blocker");
    s.damage->Explosive = true;
    s.fire();
    EXPECT_EQ(s.wall_hp(), 80);
}

TEST(Projectiles, AFuseGoesOffItsTimeAfterLaunchNotAfterTheGameBegan) {
    ProjectileScene s;
    // A fuse measured from the start of the game would already be overdue when the bomb is made.
    s.t.step_seconds(5.0f);
    Object& bomb = s.t.world().create("bomb");
    Damage& fuse = bomb.add<Damage>();
    fuse.HitedActive = false;
    fuse.TimeActive = 1.0f;
    const ObjectRef ref = bomb.ref();
    // The checks at 0.9 and 1.1 seconds enclose the fuse time of 1.
    s.t.step_seconds(0.9f);
    EXPECT_TRUE(ref);
    s.t.step_seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST(Projectiles, ShowExplosionLeavesTheEffectForThreeSeconds) {
    ProjectileScene s;
    s.damage->Effect = "effect";
    s.projectile->transform().set_position(Vec3(1.0f, 2.0f, 3.0f));
    s.t.world().send_message(*s.projectile, "show_explosion");
    const Object* effect = s.t.world().find_with_tag("effect");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(math::approx(effect->transform().position(), Vec3(1.0f, 2.0f, 3.0f)));
    // The effect is present at 2.9 seconds and gone at 3.1, which encloses the three seconds.
    s.t.step_seconds(2.9f);
    EXPECT_NE(s.t.world().find_with_tag("effect"), nullptr);
    s.t.step_seconds(0.2f);
    EXPECT_EQ(s.t.world().find_with_tag("effect"), nullptr);
}

TEST(Projectiles, TheRiflesTracerKillsTheSoldierItFliesIntoWithOneHit) {
    combat_test::CombatScene scene;
    register_rifle_templates(scene.world());
    enemy_controller& soldier = scene.soldier(Vec3(0.0f, 0.0f, 40.0f));
    const Vec3 from = scene.player().transform().position();
    const Vec3 chest = soldier.transform().position() + Vec3(0.0f, 1.2f, 0.0f);
    // The test gives the tracer no velocity, so its rotation is what points it at the soldier.
    Object* tracer = scene.world().instantiate(tracer_template_name, from, math::look_rotation(glm::normalize(chest - from)));
    ASSERT_NE(tracer, nullptr);
    const ObjectRef shot = tracer->ref();
    scene.t.step(30);
    EXPECT_TRUE(soldier.is_soldier_dead);
    EXPECT_FALSE(shot) << "the soldier sets the tracer off";
}

}  // namespace
}  // namespace bc
