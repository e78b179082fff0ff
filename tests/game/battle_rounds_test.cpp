#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/time_controller.h"
#include "platform/input/device.h"
#include "mission_fixture.h"

namespace bc::mission_test {
namespace {

using Calls = std::vector<std::string>;

// Three rounds a side make six turns. The player scores 2 + 1 + 1 = 4 and the opponent 1 + 3 + 0 =
// 4, hence the tie.
TEST(BattleRounds, StartsWithoutATapAndAlternatesThreeRoundsEachToAMatchTie) {
    MissionScene s(7, 1);
    s.battles[0].number_of_rounds = 3;
    s.battles[0].total_time = 30.0f;
    s.battles[0].require_score = 0;
    s.t.store().set_int("weapon_sel_1", 2);
    s.t.store().set_int("total_coins", 5);
    s.build();
    s.turn_manager().opponent_shots = {1, 3, 0};
    EXPECT_TRUE(s.turn_manager().enabled()) << "the mission enables the opponent's turn manager";
    EXPECT_EQ(GameManager::level_no, 0);

    s.t.step();
    EXPECT_EQ(InGameGUI::remain_round, 1);
    EXPECT_EQ(s.t.world().time().scale, 1.0f);
    EXPECT_EQ(s.gui().Mode, 0);
    EXPECT_TRUE(s.shown("Battle_panel"));
    EXPECT_FALSE(s.shown("tap_start_battle_panel"));
    EXPECT_FALSE(s.shown("ingame_penel"));
    EXPECT_EQ(s.turn_manager().calls, Calls{"start_your_behaviour:1"});

    // The opponent's gun is not fixed by the fixture, so the test checks its range and reuses the
    // value in the expected gun switches below.
    const int opponent_gun = s.gui().temp_oppnent_gun;
    ASSERT_GE(opponent_gun, 1);
    ASSERT_LE(opponent_gun, 3);
    // One pass covers two turns: the player's odd one, scored here, and the opponent's even one,
    // scored by the turn manager.
    for (int player_shot : {2, 1, 1}) {
        const int round = InGameGUI::remain_round;
        s.gui().add_score(player_shot);
        EXPECT_TRUE(s.shown("player_round_panel"));
        EXPECT_EQ(s.text("round2_score_text").text, std::to_string(player_shot));
        s.t.step_seconds(1.8f);
        ASSERT_EQ(InGameGUI::remain_round, round + 1);
        const Calls& calls = s.turn_manager().calls;
        // The reference follows the live log, so the condition sees new entries. A scored shot is
        // followed by "disable_all", which puts "shot:" second from the end.
        ASSERT_TRUE(s.t.step_until([&] { return calls[calls.size() - 2].rfind("shot:", 0) == 0; }, 60));
        // Turns 2 and 4 show the opponent's panel; the score of turn 6 ends the battle instead.
        EXPECT_EQ(s.shown("oppnent_round_panel"), round + 1 < 6) << "round " << round + 1;
        s.t.step_seconds(1.8f);
    }
    s.t.step_seconds(0.1f);  // the battle's end message
    // Turn 1 needs no switch. After it the opponent's gun comes up for turns 2, 4 and 6, and the
    // player's stored choice, 2, returns for turns 3 and 5.
    EXPECT_EQ(s.player().calls, (Calls{"SwitchGun:" + std::to_string(opponent_gun), "SwitchGun:2",
                                       "SwitchGun:" + std::to_string(opponent_gun), "SwitchGun:2",
                                       "SwitchGun:" + std::to_string(opponent_gun)}));
    EXPECT_EQ(s.turn_manager().calls,
              (Calls{"start_your_behaviour:1", "disable_all", "start_your_behaviour:2", "shot:1", "disable_all",
                     "start_your_behaviour:3", "disable_all", "start_your_behaviour:4", "shot:3", "disable_all",
                     "start_your_behaviour:5", "disable_all", "start_your_behaviour:6", "shot:0", "disable_all"}))
        << "each scored shot takes the rifle's controls away until the next turn";

    ASSERT_TRUE(s.gui().is_game_ended);
    EXPECT_EQ(s.text("player_score_text").text, "4");
    EXPECT_EQ(s.text("oppnent_score_text").text, "4");
    EXPECT_EQ(s.text("pop_up_lost_or_win_text").text, "Match Tie");
    // 30 / 2 = 15 coins, which added to the 5 stored before the build give 20.
    EXPECT_EQ(s.gui().total_coins, 15) << "the battle's 30 s halved";
    EXPECT_EQ(s.t.store().get_int("total_coins"), 20);
    EXPECT_EQ(InGameGUI::remain_round, 0);
    EXPECT_EQ(game_data::Instance(s.t.world()).get_gameMode(), 0);
    EXPECT_EQ(s.voice().count("mission_complete"), 1);

    s.t.step_seconds(2.0f);
    EXPECT_FALSE(s.shown("pop_up_lost_or_win"));
    EXPECT_TRUE(s.shown("battle_end_panel"));
    EXPECT_TRUE(s.shown("battle_draw_text"));
    EXPECT_FALSE(s.shown("battle_win_text"));
    EXPECT_FALSE(s.shown("battle_lost_text"));
    EXPECT_FALSE(s.shown("battle_panel"));
    EXPECT_EQ(s.display_log().count("oprn_rate_check"), 1);
    EXPECT_TRUE(s.ad_package.banner_on_screen());
    EXPECT_EQ(s.ad_package.full_screen(), AdMediation::FullScreen::interstitial);
}

// Three rounds a side of `turn_seconds` each, up to the player's first turn.
void start_battle(MissionScene& s, float turn_seconds) {
    s.battles[0].number_of_rounds = 3;
    s.battles[0].total_time = turn_seconds;
    s.build();
    s.t.step();
}

TEST(BattleRounds, ATurnThatRunsOutSchedulesExactlyOneRoundCheck) {
    MissionScene s(1, 1);
    start_battle(s, 0.5f);
    ASSERT_EQ(InGameGUI::remain_round, 1);

    ASSERT_TRUE(s.t.step_until([&] { return s.shown("turn_missed_panel"); }, 60));
    s.t.step_seconds(1.5f);
    EXPECT_FALSE(s.shown("shoot_btn")) << "the clock hides the fire button when the turn is out";
    EXPECT_EQ(InGameGUI::remain_round, 2);
    EXPECT_FALSE(s.shown("turn_missed_panel"));

    // Long enough for a second round check to show itself; it would add calls to the log or move
    // the turn on.
    s.t.step_seconds(3.0f);
    EXPECT_EQ(s.turn_manager().calls, (Calls{"start_your_behaviour:1", "disable_all", "start_your_behaviour:2"}));
    EXPECT_EQ(InGameGUI::remain_round, 2);
    EXPECT_FALSE(s.manager().is_game_ended());
}

// A shot in flight near the turn's end (a bullet camera takes its time): the clock stops at the
// shot, the turn is never declared missed, and the score counts when it arrives.
TEST(BattleRounds, TheClockStopsAtTheTurnsShotAndAShotTurnIsNeverMissed) {
    MissionScene s(1, 1);
    start_battle(s, 1.0f);
    // Leaves about 0.3 s of the one-second turn, so the 2 s waited after the shot would run it out
    // if the clock kept going.
    s.t.step_seconds(0.7f);
    s.gui().bullet_shooted();
    s.t.step();
    const float left = time_controller::time_left;
    const std::string clock = s.text("battle_time_text").text;
    s.t.step_seconds(2.0f);
    EXPECT_EQ(time_controller::time_left, left);
    EXPECT_EQ(s.text("battle_time_text").text, clock);
    EXPECT_FALSE(s.shown("turn_missed_panel"));
    EXPECT_EQ(InGameGUI::remain_round, 1);

    s.gui().add_score(7);
    EXPECT_EQ(s.gui().playerRoundScore, 7);
    s.t.step_seconds(2.0f);
    EXPECT_EQ(InGameGUI::remain_round, 2);
    EXPECT_EQ(s.turn_manager().calls, (Calls{"start_your_behaviour:1", "disable_all", "start_your_behaviour:2"}));
}

// The connection is looked at about every 5 s: nothing shows after 4.9 s, and the panel is up by
// 5.1 s.
TEST(BattleRounds, ALostNetworkShowsTheDisconnectionPanelUntilARetrySucceeds) {
    MissionScene s(1, 1);
    s.battles[0].total_time = 30.0f;
    s.build();
    Device& device = s.t.world().system<Device>();
    device.reachability = Reachability::NotReachable;

    s.t.step_seconds(4.9f);
    EXPECT_FALSE(s.shown("battle_disconnection_panel"));
    s.t.step_seconds(0.2f);
    EXPECT_TRUE(s.shown("battle_disconnection_panel"));

    // A retry tests the connection again rather than just closing the panel, so it changes nothing
    // while the network is still away.
    s.gui().retry();
    EXPECT_TRUE(s.shown("battle_disconnection_panel"));
    device.reachability = Reachability::ViaLocalAreaNetwork;
    s.gui().retry();
    EXPECT_FALSE(s.shown("battle_disconnection_panel"));

    // Lost again and still lost at the battle's end: the end panel has nothing to retry for.
    device.reachability = Reachability::NotReachable;
    s.t.step_seconds(5.1f);
    ASSERT_TRUE(s.shown("battle_disconnection_panel"));
    s.gui().battle_is_ended(true);
    EXPECT_FALSE(s.shown("battle_disconnection_panel"));
}

}  // namespace
}  // namespace bc::mission_test
