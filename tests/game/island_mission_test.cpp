/*
 * Plays one island level in the real mission scene, from placement through the alarm to the last
 * wave. The fixture resets static state, registers the level written above as JSON and loads scene
 * "1"; each case then taps to start where it needs play, advances time and inspects the
 * controllers it finds in the world. The timings rest on the level's alarm_after of 5 s, and the
 * expected counts on its four enemy entries, one board and two waves, so changing the JSON means
 * changing the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemy_alarm.h"
#include "combat/enemy_bullet_mover.h"
#include "combat/enemy_controller.h"
#include "combat/enemy_spawner.h"
#include "combat/enemy_weapon_controller.h"
#include "combat/move_btmlinear_pts.h"
#include "content/game_content.h"
#include "content/level_data.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/game_data.h"
#include "mission_fixture.h"
#include "platform/services/ad_mediation.h"
#include "weapon/golden_effect_controller.h"

namespace bc {
namespace {

// One island level in the real mission scene: a soldier on a loop path, a vehicle with its
// mounted weapon set by the level, a paratrooper, a kind no template has, waves of soldiers
// and the alarm after 5 s.
const char* const island_file = R"({"levels": [{"level": 1, "type": "island", "player_start_pos": [0, 1.6, 0],
  "require_score": 60, "more_than_rings": 1, "total_bullets": 20, "save_bullets": 1, "total_time": 120,
  "star_time": 45, "more_than_value": 9, "alarm_after": 5,
  "paths": [{"points": [[0, 0, 40], [-6, 0, 40], [6, 0, 40]], "mode": "loop", "speed": 2}],
  "boards": [{"position": [0, 1.5, 30], "path": 0}],
  "enemies": [{"position": [0, 0, 40], "kind": 0, "path": 0},
              {"position": [8, 0, 60], "kind": 2, "weapon": {"has_rocket": true, "fire_rate": 0.7, "min_distance": 250}},
              {"position": [9, 0, 50], "kind": 7},
              {"position": [-8, 0, 50], "kind": 1}],
  "waves": {"min_enemies": 0, "max_waves": 2, "max_of_wave": 4}}]})";

// Each case gets a fresh world, but static members outlive it, which is why SetUp resets them.
class IslandMission : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: statics, the ad service, the game content and the game mode are all
        // in place before the scene loads and its objects first run.
        mission_test::reset_mission_statics(1);
        golden_effect_controller::is_golden_bullet = false;
        t.world().set_service(&ads);
        register_game_content(t.world(), parse_level_data(island_file, "island.json"));
        t.store().set_string("stars_value1", std::string(101, '0'));
        game_data::Instance(t.world()).set_gameMode(0);
        t.world().load_scene_now("1");
        t.step(2);
    }

    InGameGUI& gui() { return *t.world().find_with_tag("ingamegui")->get<InGameGUI>(); }
    std::vector<enemy_controller*> soldiers() { return t.world().find_all<enemy_controller>(); }
    // Returns the first controller with that name, or null, so callers assert on the result before
    // using it.
    enemy_controller* soldier_named(const char* name) {
        for (auto* s : soldiers()) {
            if (s->object().name() == name) return s;
        }
        return nullptr;
    }
    std::size_t bullets_flying() { return t.world().find_all<enemy_bullet_mover>().size(); }

    test::TestWorld t;
    // Declared after t because it is constructed from t's store, and members are built in order of
    // declaration.
    AdMediation ads{t.store()};
};

TEST_F(IslandMission, PlacesEachKindWithItsPathAndWeaponAndSkipsUnknownKinds) {
    enemy_controller* walker = soldier_named("enemy_soldier");
    ASSERT_NE(walker, nullptr);
    auto* mover = walker->object().get<move_btmlinear_pts>();
    ASSERT_NE(mover, nullptr) << "the placement's path";
    EXPECT_EQ(mover->moving_pts.size(), 3u);
    EXPECT_FLOAT_EQ(mover->speed, 2.0f);
    // The walker is the first entry, so it holds position 0.
    EXPECT_EQ(walker->my_pos_id, 0);

    auto* weapon = t.world().find_first<enemy_weapon_controller>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(weapon->has_rocket);
    EXPECT_FLOAT_EQ(weapon->simple_fire_rate, 0.7f) << "set before the weapon first ran";
    EXPECT_FLOAT_EQ(weapon->min_distance, 250.0f);

    // Its own entry, the fourth, lies at x -8 and height 0. It starts above 45 and aims for x 9,
    // which is the third entry's position.
    enemy_controller* paratrooper = soldier_named("enemy_paratrooper");
    ASSERT_NE(paratrooper, nullptr);
    EXPECT_GT(paratrooper->transform().position().y, 45.0f);
    // The unknown kind uses up no point: the paratrooper, placed third, takes the third point.
    EXPECT_NEAR(paratrooper->target_point.x, 9.0f, 1e-4f);
    EXPECT_EQ(t.world().find_all_with_tag("Enemy").size(), 1u);
    // Every enemy carries a ring target the mission counts, beside the board, which moves too.
    EXPECT_EQ(t.world().find_all_with_tag("shooting_target").size(), 4u);
    // Filtered by name because the walker has a mover as well: the file gives path 0 to both.
    int moving_boards = 0;
    for (auto* m : t.world().find_all<move_btmlinear_pts>()) moving_boards += m->object().name() == "target_board" ? 1 : 0;
    EXPECT_EQ(moving_boards, 1);
    ASSERT_NE(t.world().find_first<enemy_spawner>(), nullptr);
}

TEST_F(IslandMission, NothingActsBeforeTheStartOrWhilePausedAndTheAlarmComesAfterItsTime) {
    enemy_controller* walker = soldier_named("enemy_soldier");
    const Vec3 at_start = walker->transform().position();
    t.step(30);
    EXPECT_EQ(walker->transform().position(), at_start) << "frozen until the start tap";
    ASSERT_TRUE(t.press("tap_to_start"));
    // Four seconds of play stay short of the alarm at 5 s; the next 1.5 s bring the total to 5.5
    // and pass it.
    t.step_seconds(4.0f);
    EXPECT_TRUE(walker->is_running);
    EXPECT_NE(walker->transform().position(), at_start) << "walking its path";
    t.step_seconds(1.5f);
    EXPECT_FALSE(walker->is_running) << "alarmed after 5 s of play";
    EXPECT_TRUE(t.world().find_first<enemy_alarm>()->alarmed);
    t.step_seconds(2.0f);
    EXPECT_GT(walker->bullet_count, 0);

    gui().paused_btn_pressed();
    t.step_seconds(0.5f);
    // Taken half a second into the pause, so the comparison after 3 more seconds covers paused
    // time alone. After resuming, the count must grow again, which shows that the soldier was held
    // and not stopped for good.
    const int fired = walker->bullet_count;
    const Vec3 held = walker->transform().position();
    t.step_seconds(3.0f);
    EXPECT_EQ(walker->bullet_count, fired);
    EXPECT_EQ(walker->transform().position(), held);
    gui().resume_pressed();
    t.step_seconds(2.0f);
    EXPECT_GT(walker->bullet_count, fired);
}

TEST_F(IslandMission, WavesComeWhenTheLevelsSoldiersAreDeadAndFireAtOnceWhenAlarmed) {
    ASSERT_TRUE(t.press("tap_to_start"));
    // Six seconds take play past the alarm, so the wave that follows arrives in an alarmed level.
    t.step_seconds(6.0f);
    // The message goes to every enemy_controller in the world, so the soldiers the level placed
    // are all hit together.
    for (auto* s : soldiers()) t.world().send_message(s->object(), "damage"_msg);
    t.step(20);
    std::vector<enemy_controller*> wave;
    for (auto* s : soldiers()) {
        // Sorts by tag, because soldiers() returns whatever controllers the world holds, whichever
        // way they came.
        if (s->object().compare_tag("enemy_soldier")) wave.push_back(s);
    }
    ASSERT_EQ(wave.size(), 3u);
    t.step_seconds(0.5f);
    for (auto* s : wave) EXPECT_FALSE(s->is_running) << "a soldier arriving after the alarm fires too";
    // A wave that is still alive keeps the waves from counting as completed.
    EXPECT_FALSE(GameManager::waves_completed);
    for (auto* s : wave) t.world().send_message(s->object(), "damage"_msg);
    t.step(20);
    EXPECT_TRUE(GameManager::waves_completed);
    // By the time the waves count as completed, the counter has reached the file's max_waves of 2.
    EXPECT_EQ(t.world().find_first<enemy_spawner>()->current_wave, 2);
}

}  // namespace
}  // namespace bc
