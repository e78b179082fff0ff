#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/MouseLook_AI.h"
#include "battle/guided_golden_shot_AI.h"
#include "content/battle_pictures.h"
#include "content/game_content.h"
#include "core/game_data.h"
#include "mission_fixture.h"
#include "platform/input/device.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "weapon/MouseLook.h"
#include "weapon/golden_effect_controller.h"

namespace bc::mission_test {
namespace {

// Plays a fixture battle of three rounds a side to its end: the player's shots are scored one
// a turn, the opponent's by the stand-in turn manager.
void play_battle(MissionScene& s, const std::vector<int>& player_shots, const std::vector<int>& opponent_shots) {
    s.battles[0].number_of_rounds = 3;
    s.battles[0].total_time = 30.0f;
    s.build();
    s.turn_manager().opponent_shots = opponent_shots;
    s.t.step();
    for (std::size_t turn = 0; turn < player_shots.size(); ++turn) {
        ASSERT_EQ(InGameGUI::remain_round % 2, 1);
        s.gui().add_score(player_shots[turn]);
        // A leave question opened in the last turn goes with the battle's end.
        if (turn + 1 == player_shots.size()) s.gui().battle_Leave_btn_pressed();
        const int round = InGameGUI::remain_round;
        ASSERT_TRUE(s.t.step_until([&] { return InGameGUI::remain_round == round + 2 || s.gui().is_game_ended; }, 600));
    }
    ASSERT_TRUE(s.t.step_until([&] { return s.shown("battle_end_panel"); }, 600));
    EXPECT_FALSE(s.shown("battle_leave_panel"));
}

TEST(BattlePanels, TheEndShowsWhoWonOnThePopUpAndThenOnTheEndPanel) {
    struct Case {
        std::vector<int> player, opponent;
        const char* pop_up;
        const char* end_text;
    };
    const Case cases[] = {{{10, 9, 8}, {1, 2, 3}, "You Won", "battle_win_text"},
                          {{0, 0, 1}, {5, 0, 0}, "You Lost", "battle_lost_text"},
                          {{2, 1, 1}, {1, 3, 0}, "Match Tie", "battle_draw_text"}};
    for (const Case& c : cases) {
        MissionScene s(1, 1);
        play_battle(s, c.player, c.opponent);
        EXPECT_EQ(s.text("pop_up_lost_or_win_text").text, c.pop_up);
        EXPECT_FALSE(s.shown("pop_up_lost_or_win"));
        for (const char* text : {"battle_win_text", "battle_lost_text", "battle_draw_text"}) {
            EXPECT_EQ(s.shown(text), std::string(text) == c.end_text) << c.pop_up << ": " << text;
        }
        EXPECT_EQ(InGameGUI::remain_round, 0);
    }
}

TEST(BattlePanels, PlayAgainStartsANewBattleFromRoundOne) {
    MissionScene s(1, 1);
    play_battle(s, {3, 3, 3}, {1, 1, 1});
    EXPECT_EQ(game_data::Instance(s.t.world()).get_gameMode(), 0) << "an ended battle hands the menu mode 0";

    s.t.world().time().scale = 0.5f;
    s.gui().battle_play_again();
    EXPECT_EQ(s.voice().count("click_sound"), 1);
    EXPECT_EQ(s.t.world().time().scale, 1.0f);
    s.t.step(2);
    ASSERT_FALSE(s.gui().is_game_ended) << "a new mission scene";
    EXPECT_EQ(game_data::Instance(s.t.world()).get_gameMode(), 1);
    EXPECT_EQ(InGameGUI::remain_round, 1);
    EXPECT_EQ(s.turn_manager().calls, std::vector<std::string>{"start_your_behaviour:1"});
    EXPECT_EQ(s.gui().playerRoundScore + s.gui().aiRoundScore, 0);
}

TEST(BattlePanels, OneShotATurnAndEscapeAsksToLeaveInsteadOfPausing) {
    MissionScene s(1, 1);
    s.battles[0].total_time = 30.0f;
    s.build();
    s.t.step();
    s.gui().add_score(6);
    s.gui().add_score(9);
    EXPECT_EQ(s.gui().playerRoundScore, 6) << "the second shot of a turn is not scored";
    s.t.step_seconds(2.0f);
    EXPECT_EQ(InGameGUI::remain_round, 2);

    // Escape on the desktop sends the pause; a battle answers with its leave question.
    s.gui().paused_btn_pressed();
    EXPECT_TRUE(s.shown("battle_leave_panel"));
    EXPECT_EQ(s.gui().Mode, 0);
    EXPECT_EQ(s.t.world().time().scale, 1.0f);
    EXPECT_FALSE(s.shown("pause_panel"));
    s.gui().paused_btn_pressed();
    EXPECT_FALSE(s.shown("battle_leave_panel"));
}

// The shipped battle with its real opponent, from the mission scene to the menu and back.
class ShippedBattle : public ::testing::Test {
protected:
    void SetUp() override {
        reset_mission_statics(1);
        MouseLook_AI::is_over = false;
        InGameGUI::is_opponent_round = false;
        t.world().system<Device>().platform = "Linux";
        t.world().set_service(&ads);
        register_game_content(t.world(), load_level_data(default_level_file()));
        game_data& data = game_data::Instance(t.world());
        data.set_gameMode(1);
        data.set_oplayer_name("Rook");
        data.set_oplayer_image(make_avatar_pictures().back());
        t.world().load_scene_now("1");
        t.step(2);
        gui = t.world().find_with_tag("ingamegui")->get<InGameGUI>();
        look = t.world().find_with_tag("Player")->get<MouseLook_AI>();
    }

    test::TestWorld t;
    AdMediation ads{t.store()};
    InGameGUI* gui = nullptr;
    MouseLook_AI* look = nullptr;

    bool shown(std::string_view name) { return t.named(name).active_in_hierarchy(); }
    // Steps until the opponent's turn after the player's turn `round` (1, 3, ...) has started.
    bool reach_opponents_turn(int round) {
        return t.step_until([&] { return InGameGUI::remain_round == round + 1 && look->enabled(); }, 60 * 60);
    }
};

TEST_F(ShippedBattle, LeavingAsksFirstAndNeverLetsAPendingOpponentShotFire) {
    ASSERT_EQ(InGameGUI::remain_round, 1);
    ASSERT_TRUE(t.press("battle_leave_btn"));
    EXPECT_TRUE(t.named("battle_leave_panel").active_self());
    ASSERT_TRUE(t.press("keep_playing_btn"));
    EXPECT_FALSE(t.named("battle_leave_panel").active_self());

    // The player's turn runs out; the opponent aims, and its shot sequence starts.
    ASSERT_TRUE(t.step_until([&] { return look->once; }, 60 * 60));
    EXPECT_FALSE(InGameGUI::is_opponent_round) << "the shot goes through the fire button a moment later";
    ASSERT_TRUE(t.press("battle_leave_btn"));
    ASSERT_TRUE(t.press("leave_btn"));
    EXPECT_TRUE(MouseLook_AI::is_over);
    EXPECT_FALSE(t.world().find_first<guided_golden_shot_AI>()->enabled());
    EXPECT_EQ(InGameGUI::remain_round, 0);

    ASSERT_TRUE(t.step_until([&] { return t.world().scene_name() == "main_menu"; }, 60 * 20));
    EXPECT_FALSE(InGameGUI::is_opponent_round) << "the opponent never fired";
    EXPECT_EQ(InGameGUI::remain_round, 0);
    EXPECT_EQ(game_data::Instance(t.world()).get_gameMode(), 1) << "the menu sets the mode itself";
}

TEST_F(ShippedBattle, LeavingWhileTheOpponentAimsStopsItsTurnForGood) {
    ASSERT_TRUE(t.step_until([&] { return look->enabled(); }, 60 * 60));
    ASSERT_TRUE(t.step_until([&] { return look->time_left <= look->time_to_shoot + 0.25f; }, 60 * 60));
    ASSERT_FALSE(look->once);
    ASSERT_TRUE(t.press("battle_leave_btn"));
    ASSERT_TRUE(t.press("leave_btn"));
    // Its clock runs on while the menu loads, past the moment it would have fired.
    for (int frame = 0; frame < 60 * 20 && t.world().scene_name() == "1"; ++frame) {
        ASSERT_FALSE(t.named("turn_missed_panel").active_self());
        t.step();
        ASSERT_EQ(InGameGUI::remain_round, 0);
        ASSERT_FALSE(InGameGUI::is_opponent_round);
    }
    EXPECT_EQ(t.world().scene_name(), "main_menu");
}

// The player's scope left up through a turn sways and kicks the view on the rig; off phones the
// opponent still fires where its view was turned, at the board's centre.
TEST_F(ShippedBattle, TheOpponentHitsTheCentreAfterAPlayerLeftTheScopeUp) {
    ASSERT_TRUE(t.press("zoom_btn"));
    ASSERT_TRUE(t.step_until([] { return InGameGUI::remain_round == 3; }, 60 * 60));
    EXPECT_GE(gui->aiRoundScore, 10);
    ASSERT_TRUE(t.press("zoom_btn"));
    ASSERT_TRUE(t.step_until([] { return InGameGUI::remain_round == 5; }, 60 * 60));
    EXPECT_GE(gui->aiRoundScore, 20) << "its second turn too, after its own shot's kick";
}

// Both profiles belong to the end panel, with their pictures visible; nothing of them lies over
// the view while the battle is played.
TEST_F(ShippedBattle, TheProfilesShowOnTheEndPanelAndNotOverThePlay) {
    const char* const profile[] = {"player_name_text", "oppnent_name_text", "player_image", "oppnent_image"};
    ASSERT_EQ(InGameGUI::remain_round, 1);
    for (const char* name : profile) EXPECT_FALSE(shown(name)) << name << " during play";

    gui->battle_is_ended(true);
    ASSERT_TRUE(t.step_until([&] { return shown("battle_end_panel"); }, 60 * 3));
    for (const char* name : profile) EXPECT_TRUE(shown(name)) << name << " on the end panel";
    EXPECT_EQ(t.named("oppnent_name_text").get<Text>()->text, "Rook");
    for (const char* name : {"player_image", "oppnent_image"}) {
        const Image& picture = *t.named(name).get<Image>();
        EXPECT_TRUE(picture.picture) << name;
        EXPECT_GT(picture.colour.a, 0.5f) << name << " is drawn";
    }
    EXPECT_EQ(t.named("oppnent_image").get<Image>()->picture, game_data::Instance(t.world()).oplayer_image);
}

// The medic kit button comes after the player's shot only while a kit is owned and none has been
// used; pressing it uses one and steadies the aim for the rest of the battle.
TEST_F(ShippedBattle, TheMedicKitIsOfferedAfterThePlayersShotWhileAKitCanSteadyTheAim) {
    t.store().set_int("medic_pack_count", 0);
    gui->refresh_values();
    gui->add_score(5);
    EXPECT_FALSE(shown("medic_kit_btn_ai")) << "no kit, nothing to offer";

    ASSERT_TRUE(reach_opponents_turn(1));
    ASSERT_TRUE(t.step_until([] { return InGameGUI::remain_round == 3; }, 60 * 60));
    t.store().set_int("medic_pack_count", 2);
    gui->refresh_values();
    gui->add_score(5);
    ASSERT_TRUE(shown("medic_kit_btn_ai"));
    EXPECT_EQ(t.named("medic_kit_ai_count").get<Text>()->text, "2");
    ASSERT_TRUE(t.press("medic_kit_btn_ai"));
    EXPECT_FALSE(shown("medic_kit_btn_ai"));
    EXPECT_EQ(t.store().get_int("medic_pack_count"), 1);
    const MouseLook& aim = *t.world().find_with_tag("Player")->get<MouseLook>();
    EXPECT_EQ(aim.noiseX, 0.0f);
    EXPECT_EQ(aim.noiseY, 0.0f);
    EXPECT_FALSE(shown("store_panel")) << "a battle does not stop for the shop";

    ASSERT_TRUE(t.step_until([] { return InGameGUI::remain_round == 5; }, 60 * 60));
    gui->add_score(5);
    EXPECT_FALSE(shown("medic_kit_btn_ai")) << "the aim is steady already";
    gui->battle_is_ended(true);
    EXPECT_FALSE(shown("medic_kit_btn_ai"));
}

// From the opponent's first frame to the player's next turn the player's fire button, scope
// button and zoom slider are hidden and the player's aim is off, so keys, wheel and drags do nothing.
TEST_F(ShippedBattle, TheOpponentsTurnHandsThePlayerNothing) {
    ASSERT_TRUE(reach_opponents_turn(1));
    const MouseLook& own_aim = *t.world().find_with_tag("Player")->get<MouseLook>();
    const Slider& slider = *t.named("zoom_slider").get<Slider>();
    const float zoom = slider.value();
    const int bullets = gui->bullet_remaining;
    bool opponent_scoped = false;
    for (int frame = 0; InGameGUI::remain_round == 2; ++frame) {
        ASSERT_LT(frame, 60 * 60);
        for (const char* control : {"shoot_btn", "zoom_btn", "zoom_slider", "zoom_more", "zoom_less"}) {
            ASSERT_FALSE(shown(control)) << control << " at frame " << frame;
        }
        ASSERT_FALSE(own_aim.enabled()) << "frame " << frame;
        opponent_scoped = opponent_scoped || shown("zoom_panel");
        if (frame % 20 == 0) {
            t.press_key("Space");
            t.press_key("Z");
            t.input().scroll(3.0f);
        }
        t.step();
    }
    EXPECT_TRUE(opponent_scoped) << "the scope rose for the opponent's shot";
    EXPECT_EQ(slider.value(), zoom);
    EXPECT_EQ(gui->bullet_remaining, bullets - 1) << "the opponent's one shot, none of the player's";
    EXPECT_TRUE(shown("shoot_btn")) << "the player's turn hands them back";
    EXPECT_TRUE(own_aim.enabled());
}

// Leaving while the opponent's shot rides the bullet camera's slow-motion flight: the menu
// comes up at normal speed with no flight left.
TEST_F(ShippedBattle, LeavingDuringABulletCameraReachesTheMenuAtNormalSpeed) {
    ASSERT_TRUE(reach_opponents_turn(1));
    ASSERT_TRUE(t.step_until([] { return golden_effect_controller::is_golden_bullet; }, 60 * 60))
        << "the opponent's centre hit rides the bullet camera";
    ASSERT_TRUE(t.press("battle_leave_btn"));
    ASSERT_TRUE(t.press("leave_btn"));
    ASSERT_TRUE(t.step_until([&] { return t.world().scene_name() == "main_menu"; }, 60 * 20));
    t.step(30);
    EXPECT_EQ(t.world().time().scale, 1.0f);
    EXPECT_EQ(InGameGUI::remain_round, 0);
    EXPECT_FALSE(t.world().find_first<golden_effect_controller>());
}

}  // namespace
}  // namespace bc::mission_test
