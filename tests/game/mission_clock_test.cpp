/*
 * Checks the mission countdown and how it interacts with the end of a mission. The first three
 * tests set the time of level 1, build the mission scene, tap start and step through time. The
 * last one drives a bare GameManager with message logs in place of its receivers. The remaining
 * time is a static of the clock class, so it is read without an instance and shared by the whole
 * process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_data.h"
#include "mission_fixture.h"

namespace bc::mission_test {
namespace {

using Calls = std::vector<std::string>;

TEST(MissionClock, CountsDownWhileNotShootingAndRestartsWhenEnabled) {
    MissionScene s;
    // Set before build(), so that the scene is built with this time.
    s.levels[1].total_time = 60.0f;
    s.build();
    s.tap_start();
    Object& clock_object = s.object("time_controller_go");
    time_controller& clock = *clock_object.get<time_controller>();

    s.t.step_seconds(1.0f);
    EXPECT_NEAR(time_controller::time_left, 59.0f, 0.05f);
    EXPECT_EQ(s.text("time_remain_text").text, "00:59");

    // While the shot is held the clock stands still, so this second does not count and the time
    // stays near 59.
    clock.shoot_pressed(true);
    s.t.step_seconds(1.0f);
    EXPECT_NEAR(time_controller::time_left, 59.0f, 0.05f);

    clock.shoot_pressed(false);
    s.t.step_seconds(1.0f);
    EXPECT_NEAR(time_controller::time_left, 58.0f, 0.05f);

    // Switching the clock off and on gives the full 60 s again instead of resuming at 58. No frame
    // is stepped in between, so the restart happens during activation.
    clock_object.set_active(false);
    clock_object.set_active(true);
    EXPECT_FLOAT_EQ(time_controller::time_left, 60.0f);
}

TEST(MissionClock, ATimeOutLossOvertakenByAWinningHitEndsWonWithTheFailureCue) {
    MissionScene s;
    s.levels[1].total_time = 2.0f;
    s.build();
    s.tap_start();
    // The 2 s run out after about 120 frames at 60 per second, and the limit of 200 leaves room.
    ASSERT_TRUE(s.t.step_until([&] { return s.manager().is_game_ended(); }, 200));
    EXPECT_LE(time_controller::time_left, 0.0f);
    EXPECT_FALSE(s.manager().is_game_status);
    EXPECT_EQ(s.voice().count("play_generic_mission_fail"), 1);

    // The loss is decided but its result is sent 1.5 s later. The winning hit comes 0.5 s into
    // that delay, and the further 1.1 s brings the total to 1.6 s, just past it.
    s.t.step_seconds(0.5f);
    s.gui().add_score(50);
    EXPECT_FALSE(s.gui().is_game_ended);
    s.t.step_seconds(1.1f);

    EXPECT_TRUE(s.gui().is_game_ended);
    EXPECT_TRUE(s.gui().game_status);
    EXPECT_TRUE(s.shown("level_success_panel"));
    EXPECT_FALSE(s.shown("level_fail_panel"));
    // The sum is 57, and half of it, 28.5, is cut to 28.
    EXPECT_EQ(s.gui().total_coins, 28) << "(50 + 1 + 2 x 3 + 0 s left) / 2";
    // The cue belongs to the first outcome reported, so the later win changes the result without
    // playing a second cue.
    EXPECT_EQ(s.voice().count("play_mission_accomplished"), 0);
    EXPECT_EQ(s.voice().count("play_generic_mission_fail"), 1);
}

TEST(MissionClock, StopsAtAWinSoTheTimeRunningOutAfterwardsCannotTurnItIntoALoss) {
    MissionScene s;
    s.levels[1].total_time = 1.0f;
    s.build();
    s.tap_start();
    s.t.step_seconds(0.5f);
    s.gui().add_score(50);
    const float left_at_win = time_controller::time_left;

    // Long enough to use up the 1 s level time and to pass the 1.5 s result delay, so a clock
    // still running would have reached zero.
    s.t.step_seconds(2.0f);
    EXPECT_FLOAT_EQ(time_controller::time_left, left_at_win);
    EXPECT_TRUE(s.gui().game_status);
    EXPECT_FLOAT_EQ(s.gui().time_remain, left_at_win);
    EXPECT_EQ(s.voice().calls, (Calls{"play_kill_them_all", "play_mission_accomplished"}));
}

TEST(MissionClock, GameManagerEndsOnceAndSendsTheLatestOutcomeAfterItsDelay) {
    struct Case {
        int game_mode;
        // Called one after another with no frame between them, so all of them fall within the
        // delay.
        std::vector<void (GameManager::*)()> reports;
        float delay;
        std::string result;
        Calls cues;
    };
    // The last report decides the result and the first decides the cue. Lost then won sends true
    // with the failure cue, while a win followed by a death and a loss sends false with the
    // success cue. Two battle ends still give one message and one cue.
    const Case cases[] = {
        {0, {&GameManager::game_lost_called, &GameManager::game_win_called}, 1.5f, "game_is_ended:true",
         {"play_generic_mission_fail"}},
        {0, {&GameManager::game_win_called, &GameManager::player_dead, &GameManager::game_lost_called}, 1.5f,
         "game_is_ended:false", {"play_mission_accomplished"}},
        {1, {&GameManager::battle_end_called, &GameManager::battle_end_called}, 0.1f, "battle_is_ended:true",
         {"mission_complete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        test::TestWorld t;
        GameManager* manager = nullptr;
        MessageLog* display = nullptr;
        MessageLog* voice = nullptr;
        t.build([&](World& w) {
            game_data::Instance(w).set_gameMode(c.game_mode);
            Object& hud = w.create("hud");
            manager = &hud.add<GameManager>();
            // Sits on the same object as the manager, so it records the result sent there.
            display = &hud.add<MessageLog>();
            Object& sound = w.create("voice");
            // The manager is given no reference to this object; the tag is what marks it as the
            // voice.
            sound.set_tag("interactive_sound");
            voice = &sound.add<MessageLog>();
        });
        for (auto report : c.reports) (manager->*report)();
        EXPECT_TRUE(manager->is_game_ended());

        // Brackets the delay by 0.05 s on each side: for 1.5 s, nothing may have arrived at 1.45 s
        // and the result must be there at 1.55 s.
        t.step_seconds(c.delay - 0.05f);
        EXPECT_TRUE(display->calls.empty());
        t.step_seconds(0.1f);
        EXPECT_EQ(display->calls, Calls{c.result});
        EXPECT_EQ(voice->calls, c.cues);

        (manager->*c.reports.front())();
        // A report made after the result was sent must not send another, and 2 s outlasts the
        // longest delay.
        t.step_seconds(2.0f);
        EXPECT_EQ(display->calls.size(), 1u);
    }
}

}  // namespace
}  // namespace bc::mission_test
