/*
 * Steps small scenes frame by frame to check how waves of soldiers are spawned, how objects follow
 * a path of points and how a turret turns to the player. WaveScene and PathScene each wrap a
 * CombatScene and fill in a component between begin_build and end_build, so its settings are in
 * place when the build ends. Random draws are fed or seeded where wave size matters. The rocket
 * count and the bullet camera flag are static and outlive a scene, so the tests that change them
 * put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "combat/enemy_controller.h"
#include "combat/enemy_spawner.h"
#include "combat/look_at_player.h"
#include "combat/move_btmlinear_pts.h"
#include "combat_fixture.h"
#include "core/GameManager.h"
#include "core/array_start_pos.h"
#include "platform/media/animation.h"
#include "platform/services/settings_store.h"
#include "weapon/golden_effect_controller.h"

namespace bc {
namespace {

using combat_test::CombatScene;

// A level record tagged "env" with `points` spawn points 10 units apart, and a spawner.
struct WaveScene {
    explicit WaveScene(int points, int min_enemies, int max_waves, int max_of_wave) {
        Object& env = scene.world().create("level");
        env.set_tag("env");
        array_start_pos& record = env.add<array_start_pos>();
        for (int i = 0; i < points; ++i) {
            Object& p = scene.world().create("spawn_" + std::to_string(i), &env);
            p.transform().set_position(Vec3(10.0f * static_cast<float>(i), 0.0f, 80.0f));
            // The order of this array gives the spawn point index: entry 2 is the point at x = 20.
            record.array_enemy_pos.push_back(p.ref());
        }
        // The spawner comes last, when the record already holds its points.
        add_spawner(min_enemies, max_waves, max_of_wave);
    }

    // As a mission scene makes its spawner.
    void add_spawner(int min_enemies, int max_waves, int max_of_wave) {
        scene.world().begin_build();
        // A second call adds another spawner and points `spawner` at it; the earlier one stays in
        // the world.
        spawner = &scene.world().create("spawner").add<enemy_spawner>();
        spawner->enemy_soldier_prefab = "enemy_soldier";
        spawner->min_enemies = min_enemies;
        spawner->max_waves = max_waves;
        spawner->max_of_wave = max_of_wave;
        scene.world().end_build();
    }

    // A killed soldier stays in this list while its body lies in the world, so a count of the
    // living has to look at the tag.
    std::vector<enemy_controller*> soldiers() { return scene.world().find_all<enemy_controller>(); }
    // The spawn point index of each soldier alive, in creation order.
    std::vector<int> spawn_ids() {
        std::vector<int> out;
        for (auto* s : soldiers()) out.push_back(s->my_pos_id);
        return out;
    }
    void kill_all() {
        // Goes to each soldier in the list, including those that are already dead.
        for (auto* s : soldiers()) scene.world().send_message(s->object(), "damage"_msg);
    }

    CombatScene scene;
    enemy_spawner* spawner = nullptr;
};

TEST(EnemySpawner, WaitsFourFramesThenSendsOneSoldierAFrameFromTheFirstPointOn) {
    WaveScene w(4, 0, 1, 7);
    // Fixes the wave size at 6, the largest that a max_of_wave of 7 allows.
    w.scene.world().random().feed({6});
    w.scene.t.step(4);
    EXPECT_TRUE(w.soldiers().empty());
    w.scene.t.step();  // the wave is drawn: 6 soldiers
    EXPECT_EQ(w.spawner->number_to_generate, 6);
    for (int made = 1; made <= 6; ++made) {
        w.scene.t.step();
        EXPECT_EQ(static_cast<int>(w.soldiers().size()), made);
    }
    // Six soldiers on four points: the indices run 0 to 3 and then start again, so the fifth
    // soldier stands on point 0.
    EXPECT_EQ(w.spawn_ids(), (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(w.soldiers()[4]->transform().position(), Vec3(0.0f, 0.0f, 80.0f));
    w.scene.t.step();
    EXPECT_EQ(w.spawner->current_wave, 1);
    // The static flag is set in the frame that counts the wave, while the spawner's own flag is
    // checked one frame later.
    EXPECT_TRUE(GameManager::waves_completed);
    w.scene.t.step();
    EXPECT_TRUE(w.spawner->waves_completed);
}

TEST(EnemySpawner, WaveSizesRunFromThreeBelowMaxOfWave) {
    // Sizes start at three and stay below max_of_wave: 4 leaves only 3, while 6 allows 3, 4 and 5.
    for (const auto& [max_of_wave, sizes] : {std::pair{4, std::set<int>{3}}, std::pair{6, std::set<int>{3, 4, 5}}}) {
        std::set<int> seen;
        // Comparing whole sets catches both a size out of range and one that never comes up. The
        // seeds are fixed, so each run draws the same sizes.
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            WaveScene w(3, 0, 1, max_of_wave);
            w.scene.world().random().seed(seed);
            // Four frames of waiting and the one that draws. Stopping here reads the size before a
            // soldier has been taken off it.
            w.scene.t.step(5);
            seen.insert(w.spawner->number_to_generate);
        }
        EXPECT_EQ(seen, sizes) << max_of_wave;
    }
}

TEST(EnemySpawner, ANewWaveComesOnlyWhenAtMostMinEnemiesLiveAndTheDeadDoNotCount) {
    // With max_of_wave 4 the size can only be 3, so no draw has to be fed.
    WaveScene w(3, 0, 2, 4);
    // Four frames of waiting, one for the draw, three for the soldiers and one to count the wave
    // make nine, so ten are enough.
    w.scene.t.step(10);
    ASSERT_EQ(w.soldiers().size(), 3u);
    EXPECT_EQ(w.spawner->current_wave, 1);
    w.scene.t.step(20);
    EXPECT_EQ(w.soldiers().size(), 3u) << "three alive, more than min_enemies 0";
    w.kill_all();
    w.scene.t.step(2);
    EXPECT_FALSE(w.spawner->can_gen_enemies && w.spawner->number_to_generate == 0);
    w.scene.t.step(5);
    int alive = 0;
    for (auto* s : w.soldiers()) alive += s->object().compare_tag("enemy_soldier") ? 1 : 0;
    EXPECT_EQ(alive, 3) << "the dead, still lying there, are retagged and leave room for the next wave";
    EXPECT_EQ(w.spawner->current_wave, 2);
    w.kill_all();
    // Far more frames than a whole wave takes, so a third one would have shown by now.
    w.scene.t.step(30);
    EXPECT_EQ(w.spawner->current_wave, 2) << "no more than max_waves";
}

TEST(EnemySpawner, AddsTheStoredRocketsToTheProcessWideCount) {
    // Set before the scene is made, because its constructor already adds a spawner, which adds the
    // stored rockets.
    enemy_spawner::max_rockets = 2;
    // Zero waves keep soldiers out of it, and what is left is the work done at start-up.
    WaveScene w(1, 0, 0, 4);
    // The key was not set by this test, so the spawner is expected to create it with 0.
    EXPECT_TRUE(w.scene.t.store().has_key("saved_missiles"));
    EXPECT_EQ(w.scene.t.store().get_int("saved_missiles"), 0);
    EXPECT_EQ(enemy_spawner::max_rockets, 2);
    // The scene has no such script. The spawner logs that and still goes on to count its rockets.
    EXPECT_TRUE(w.scene.t.logged("enemy spawner::: issue in finding ingamegui script"));
    w.scene.t.store().set_int("saved_missiles", 3);
    // Another spawner in the same process plays the next mission: 2 held and 3 stored make 5.
    w.add_spawner(0, 0, 4);
    EXPECT_EQ(enemy_spawner::max_rockets, 5) << "the count keeps what earlier missions added";
    // 5 plus the largest int does not fit in an int, and signed overflow is undefined in C++, so
    // the sum has to be capped before it is stored.
    w.scene.t.store().set_int("saved_missiles", std::numeric_limits<int>::max());
    w.add_spawner(0, 0, 4);
    EXPECT_EQ(enemy_spawner::max_rockets, std::numeric_limits<int>::max()) << "saturates, never wraps";
    // The count is static and would carry over into later tests.
    enemy_spawner::max_rockets = 0;
}

// A container at the origin with three children 10 units apart along x, and an object on it.
struct PathScene {
    // `start` is an offset from the container, not a world position. Path index 0 is the container
    // and the children follow from 1. The default start of 9 is one unit from child 1 and nine
    // from the container, so the mover heads for point 1 first.
    explicit PathScene(bool back_and_forth, Vec3 start = Vec3(9.0f, 0.0f, 0.0f), int children = 3) {
        Object& container = scene.world().create("path");
        container.transform().set_position(Vec3(0.0f, 0.0f, 20.0f));
        for (int i = 1; i <= children; ++i) {
            Object& p = scene.world().create("p" + std::to_string(i), &container);
            p.transform().set_local_position(Vec3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
        }
        scene.world().begin_build();
        walker = &scene.world().create("walker");
        walker->transform().set_position(Vec3(0.0f, 0.0f, 20.0f) + start);
        mover = &walker->add<move_btmlinear_pts>();
        mover->pts_container = container.ref();
        mover->should_repeat = back_and_forth;
        mover->speed = 30.0f;
        clips = &walker->add<Animation>();
        // The clip must run only when play_anim starts it, since its half second sets how long the
        // mover stands still.
        clips->play_automatically = false;
        clips->add_clip({move_btmlinear_pts::up_clip, 0.5f});
        mover->anim = clips->ref<Animation>();
        scene.world().end_build();
    }

    // The points the mover heads for, each time it picks a new one, for `count` picks.
    std::vector<int> visits(std::size_t count) {
        // The target already chosen counts as the first pick.
        std::vector<int> out{mover->current_pt};
        // The limit of 3000 ends the wait if the mover gets stuck; the list is then too short and
        // the comparison fails instead of hanging.
        scene.t.step_until(
            [&] {
                if (mover->current_pt != out.back() || !mover->is_moving) {
                    // A pick shows only as a change of index, so choosing the same point twice
                    // running would not be recorded.
                    if (mover->current_pt != out.back()) out.push_back(mover->current_pt);
                }
                return out.size() >= count;
            },
            3000);
        return out;
    }

    CombatScene scene;
    Object* walker = nullptr;
    move_btmlinear_pts* mover = nullptr;
    Animation* clips = nullptr;
};

TEST(PointMover, LoopsOverThePointsAfterTheContainer) {
    PathScene p(false);
    // Index 0, the container, is left out of the loop.
    EXPECT_EQ(p.visits(7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST(PointMover, GoesBackAndForthThroughTheContainer) {
    PathScene p(true);
    // Here the container is one end of the path. Each end appears once per turn, not twice.
    EXPECT_EQ(p.visits(9), (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2, 3}));
}

TEST(PointMover, StartsAtTheNearestPointAndKeepsItsHeightUnlessToldToClimb) {
    // At x = 28 the nearest point is child 3, 2 units away along x, against 8 for child 2. The
    // path lies at height 0, so a target height of 5 can only come from the walker.
    PathScene p(false, Vec3(28.0f, 5.0f, 0.0f));
    EXPECT_EQ(p.mover->current_pt, 3);
    EXPECT_EQ(p.mover->current_target_pos.y, 5.0f);
}

TEST(PointMover, PlayAnimStopsSpeedsUpForGoodAndMovesOnAfterTheClip) {
    PathScene p(false);
    // play_anim does nothing unless the mover is under way, so let it run for a frame first.
    p.scene.t.step();
    p.mover->play_anim();
    EXPECT_FALSE(p.mover->is_moving);
    EXPECT_TRUE(p.clips->is_playing(move_btmlinear_pts::up_clip));
    p.mover->play_anim();  // not moving: nothing
    // Each accepted call adds 3, so the speed goes 30, 33, 36; a tenth of the current speed would
    // give 36.3 the second time. The ignored call added nothing.
    EXPECT_EQ(p.mover->speed, 33.0f);
    const Vec3 held = p.walker->transform().position();
    // The clip lasts 0.5 seconds: the walker is still held at 0.4 and moving again at 0.6.
    p.scene.t.step_seconds(0.4f);
    EXPECT_EQ(p.walker->transform().position(), held);
    p.scene.t.step_seconds(0.2f);
    EXPECT_TRUE(p.mover->is_moving);
    p.mover->play_anim();
    EXPECT_EQ(p.mover->speed, 36.0f);
}

TEST(PointMover, StandsStillWhileTheBulletCameraRuns) {
    PathScene p(false);
    golden_effect_controller::is_golden_bullet = true;
    const Vec3 held = p.walker->transform().position();
    p.scene.t.step(30);
    EXPECT_EQ(p.walker->transform().position(), held);
    // The flag is static and has to be cleared for later tests. The check above is an EXPECT, so
    // this line is reached even if it fails.
    golden_effect_controller::is_golden_bullet = false;
    p.scene.t.step(2);
    EXPECT_NE(p.walker->transform().position(), held);
}

TEST(PointMover, APathOfOnePointIsReportedOnceAndTheObjectStays) {
    // No children leaves the container as the only point, and there is nowhere to go.
    PathScene p(false, Vec3(5.0f, 0.0f, 0.0f), 0);
    const Vec3 held = p.walker->transform().position();
    p.scene.t.step(60);
    EXPECT_EQ(p.walker->transform().position(), held);
    // Counting over 60 frames shows that the message is not repeated each frame.
    EXPECT_EQ(std::count(p.scene.t.log().lines().begin(), p.scene.t.log().lines().end(),
                         "*** problem is with the lesser moving points"),
              1);
}

TEST(PointMover, AnAlarmedSoldierLeavesItsPath) {
    PathScene p(false);
    enemy_controller& s = p.scene.soldier(Vec3(0.0f, 0.0f, 60.0f));
    p.scene.world().begin_build();
    auto& mover = s.object().add<move_btmlinear_pts>();
    // Shares the first walker's path, which runs at z = 20 while the soldier stands at z = 60, so
    // any movement along it would show.
    mover.pts_container = p.mover->pts_container;
    p.scene.world().end_build();
    p.scene.world().send_message(s.object(), "start_shooting"_msg);
    const Vec3 held = s.transform().position();
    p.scene.t.step(30);
    EXPECT_EQ(s.transform().position(), held);
}

TEST(LookAtPlayer, TurnsATenthOfTheWayEachFrame) {
    CombatScene scene;
    scene.world().begin_build();
    Object& turret = scene.world().create("turret");
    turret.transform().set_position(Vec3(0.0f, 1.6f, 50.0f));
    turret.add<look_at_player>();
    scene.world().end_build();
    // The rotation the turret should end up with, worked out from the two positions and used as
    // the yardstick for both checks.
    const Quat facing_player = math::look_rotation(scene.player().transform().position() - turret.transform().position());
    const float before = math::angle(turret.transform().rotation(), facing_player);
    scene.t.step();
    // One frame closes a tenth of the angle and leaves nine tenths.
    EXPECT_NEAR(math::angle(turret.transform().rotation(), facing_player), before * 0.9f, 0.5f);
    // Turning by a share of what remains never quite arrives, but 0.9 to the power 120 leaves
    // about three millionths of the angle.
    scene.t.step(120);
    EXPECT_LT(math::angle(turret.transform().rotation(), facing_player), 0.1f);
}

}  // namespace
}  // namespace bc
