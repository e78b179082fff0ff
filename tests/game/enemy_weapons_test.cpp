/*
 * Lets a vehicle's mounted weapon fire at the player and checks the kind, timing and aim of its
 * shots, then checks how destructible enemies lose their health. WeaponScene sets up the weapon,
 * and its shots() steps the game while noting each new projectile and the time it appeared. The
 * phase tests feed or seed the random draws or set the phase directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/enemy_bullet_mover.h"
#include "combat/enemy_damage_manager.h"
#include "combat/enemy_weapon_controller.h"
#include "combat_fixture.h"

namespace bc {
namespace {

using combat_test::CombatScene;

// A vehicle from its template, 100 units in front of the player.
struct WeaponScene {
    // The vehicle stands 100 units away, so the default range of 300 lets it fire at once.
    explicit WeaponScene(bool has_rocket, float min_distance = 300.0f) {
        scene.world().begin_build();
        vehicle = &scene.spawn("enemy_vehicle", Vec3(0.0f, 0.0f, 100.0f));
        // The weapon sits on a child of the vehicle, not on the vehicle itself.
        weapon = vehicle->get_in_children<enemy_weapon_controller>();
        weapon->has_rocket = has_rocket;
        weapon->fire_rate = 0.5f;
        weapon->min_distance = min_distance;
        scene.world().end_build();
    }

    // Shots made in the next `seconds`, as 'b' for a bullet and 'r' for a rocket, with the game
    // time each was made at.
    std::vector<std::pair<char, double>> shots(float seconds) {
        std::vector<std::pair<char, double>> out;
        const double until = scene.world().time().now + seconds;
        while (scene.world().time().now < until) {
            scene.t.step();
            for (enemy_bullet_mover* b : scene.world().find_all<enemy_bullet_mover>()) {
                // A projectile lives for many frames and is found again in each, so its reference
                // decides whether it is new. `seen` belongs to the scene, so a later call does not
                // report old shots again.
                if (std::find(seen.begin(), seen.end(), b->object().ref()) != seen.end()) continue;
                seen.push_back(b->object().ref());
                out.emplace_back(b->is_rocket ? 'r' : 'b', scene.world().time().now);
            }
        }
        return out;
    }

    CombatScene scene;
    std::vector<ObjectRef> seen;  // every shot counted so far
    Object* vehicle = nullptr;
    enemy_weapon_controller* weapon = nullptr;
};

TEST(MountedWeapon, ARocketPhaseFiresOneRocketEveryThreeSecondsAndRedrawsAfterEach) {
    WeaponScene w(true);
    // Draws: the first phase (rockets), each shot's aim (0, 0), the phase after each rocket
    // (rockets, then bullets).
    w.scene.world().random().feed({1, 0, 0, 1, 0, 0, 0, 0, 0});
    // Long enough for two waits of three seconds, with some to spare.
    const auto shots = w.shots(6.8f);
    ASSERT_GE(shots.size(), 3u);
    EXPECT_EQ(shots[0].first, 'r');
    EXPECT_EQ(shots[1].first, 'r');
    EXPECT_NEAR(shots[1].second - shots[0].second, 3.0, 0.05);
    EXPECT_EQ(shots[2].first, 'b') << "the phase was drawn again after the second rocket";
}

TEST(MountedWeapon, ABulletPhaseFiresAtItsRateAndRedrawsAfterFiftyBullets) {
    WeaponScene w(true);
    w.scene.world().random().seed(3);
    w.scene.t.step();
    // Forces the bullet phase after the first frame, so that the opening draw cannot overwrite it.
    w.weapon->fire_rocket_on = false;
    w.weapon->fire_rate = w.weapon->simple_fire_rate;
    std::vector<std::pair<char, double>> shots;
    while (shots.size() < 49) {
        // At one shot each half second, a slice of 0.1 seconds holds at most one, so the loop
        // stops at exactly 49.
        const auto more = w.shots(0.1f);
        shots.insert(shots.end(), more.begin(), more.end());
    }
    for (const auto& shot : shots) EXPECT_EQ(shot.first, 'b');
    EXPECT_NEAR(shots[10].second - shots[9].second, 0.5, 0.02);
    EXPECT_EQ(w.weapon->number_of_fire, 49);
    // Time for the fiftieth bullet but not for one after it, so the count is read just after its
    // reset.
    w.shots(0.6f);
    EXPECT_EQ(w.weapon->number_of_fire, 0) << "redrawn after the fiftieth";
}

TEST(MountedWeapon, HoldsFireUntilThePlayerIsInRangeOrStartFiringArrives) {
    WeaponScene w(false, 50.0f);
    // The range of 50 falls short of the 100 units, and two seconds would have been time for
    // several shots.
    EXPECT_TRUE(w.shots(2.0f).empty());
    w.scene.world().send_message(w.weapon->object(), "start_firing"_msg);
    const auto shots = w.shots(2.0f);
    EXPECT_GE(shots.size(), 3u);
    // Aimed at the recorded player plus whole units of 0 to 3 up and right.
    for (enemy_bullet_mover* b : w.scene.world().find_all<enemy_bullet_mover>()) {
        const Vec3 d = b->target - w.weapon->player_pos;
        EXPECT_TRUE(d.x >= 0.0f && d.x <= 3.0f && d.y >= 0.0f && d.y <= 3.0f && d.z == 0.0f);
    }
    WeaponScene in_range(false, 150.0f);
    EXPECT_FALSE(in_range.shots(0.5f).empty());
}

TEST(DestructibleEnemy, GoesWhenItsHealthIsSpentByDamageOrTheAirStrike) {
    CombatScene scene;
    Object& post = scene.spawn("enemy_post", Vec3(0.0f, 0.0f, 40.0f));
    const ObjectRef kept = post.ref();
    scene.world().send_message(post, "damage_is"_msg, 60.0f);
    scene.t.step();
    EXPECT_TRUE(kept);
    EXPECT_FLOAT_EQ(post.get<enemy_damage_manager>()->total_health, 40.0f);
    // Takes the remaining 40 to exactly zero, which is already enough to destroy the post.
    scene.world().send_message(post, "damage_is"_msg, 40.0f);
    scene.t.step();
    EXPECT_FALSE(kept);
    Object& other = scene.spawn("enemy_vehicle", Vec3(0.0f, 0.0f, 40.0f));
    const ObjectRef vehicle = other.ref();
    // A different message, carrying an int instead of a float, has to destroy the vehicle in one
    // blow.
    scene.world().send_message(other, "damage"_msg, 1000);
    scene.t.step();
    EXPECT_FALSE(vehicle);
}

}  // namespace
}  // namespace bc
