/*
 * Drives the battle menu from the battle button through the opponent search to the mission scene,
 * and checks what interrupts it: no network at the button, a network lost mid-search, and a
 * cancel. The fixture builds the menu objects by hand. Each menu test then calls the controller's
 * handlers, steps frames, and reads back the status, the visibility of objects and the label
 * texts. The seed given to the test world makes the random wait and opponent repeatable. The last
 * three tests need no menu and check the name list, the round scores and the clock text directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "battle/Battle_UI.h"
#include "battle/ShootingPlayer.h"
#include "battle/UI_Battle_MatchPlayerUI.h"
#include "core/game_data.h"
#include "platform/input/device.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// Compares contents, not addresses, because the left side is a std::string. An empty name matches
// only if the list itself holds an empty entry.
bool is_random_name(const std::string& name) {
    return std::any_of(ShootingPlayer::random_names.begin(), ShootingPlayer::random_names.end(),
                       [&](const char* n) { return name == n; });
}

// A menu with the battle controller, its panels, and the matchmaking panel hidden until a
// search shows it; scene number 1 stands for the mission scene.
class Matchmaking : public ::testing::Test {
protected:
    // Plain tests run with seed 1234, while the parameterised fixture passes its own.
    explicit Matchmaking(std::uint64_t seed = 1234) : t(seed) {}

    void SetUp() override {
        // Registered under the name "1", so the tests can tell the mission has loaded when
        // scene_name() changes from "test" to "1".
        t.world().scenes().add("1", 1, [](World& w) { w.create("mission"); });
        t.build([this](World& w) {
            w.create("game_data").add<game_data>().mPlayer_name = "Ann";
            Object& panel = w.create("match_panel");
            // Switched off before the component and the children are added, so the panel is
            // already hidden while they are built.
            panel.set_active(false);
            UI_Battle_MatchPlayerUI& ui = panel.add<UI_Battle_MatchPlayerUI>();
            ui.mPlayerName = w.create("m_name", &panel).add<Text>().ref<Text>();
            ui.oPlayerName = w.create("o_name", &panel).add<Text>().ref<Text>();
            ui.oPlayerIcon = w.create("o_icon", &panel).add<Image>().ref<Image>();
            ui.matchTimeText = w.create("clock", &panel).add<Text>().ref<Text>();
            ui.matchingUI = w.create("searching", &panel).ref();
            // Three separate picture objects. Shared pointers compare by address, so a test can
            // tell whether the opponent's icon is one of these very objects.
            for (const char* name : {"a", "b", "c"}) ui.avatar.push_back(std::make_shared<Picture>(1, 1, Picture::Pixels(4), name));
            Battle_UI& b = w.create("battle").add<Battle_UI>();
            b.battle_MatchUI_panel = ui.ref<UI_Battle_MatchPlayerUI>();
            b.objs_to_disable = {w.create("levels").ref()};
            b.adv_panel = w.create("adv").ref();
            b.header_panel = w.create("header").ref();
            b.main_menu_panel = w.create("main_menu").ref();
            b.weapon_selection = w.create("weapons").ref();
            Object& lost = w.create("disconnected");
            // Starts hidden, so a later shown("disconnected") proves that the controller opened
            // it.
            lost.set_active(false);
            b.disconnection_panel = lost.ref();
        });
    }

    // Looks the object up on each call and dereferences the result unchecked, so use it while the
    // menu objects built in SetUp still exist.
    Battle_UI& battle() { return *t.named("battle").get<Battle_UI>(); }
    UI_Battle_MatchPlayerUI& panel() { return *t.named("match_panel").get<UI_Battle_MatchPlayerUI>(); }
    bool shown(const char* name) { return t.named(name).active_in_hierarchy(); }
    std::string text(const char* name) { return t.named(name).get<Text>()->text; }
    // Changes just the device state. The controller reacts when it next looks: at the button, at a
    // retry, or on a frame during the search.
    void network(bool on) {
        t.world().system<Device>().reachability = on ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
    }
    // Presses the battle button and steps to the search.
    void start_search() {
        battle().battle_btn_presssed();
        // One frame takes Login to Connected and the second takes Connected to MatchPlayer.
        t.step(2);
        // A failed ASSERT returns from this helper alone, so the calling test carries on with the
        // failure recorded.
        ASSERT_EQ(battle().status, BattleStatus::MatchPlayer);
    }

    TestWorld t;
};

class MatchmakingSeeds : public Matchmaking, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    // GetParam() can be used this early because the framework sets the parameter before it
    // constructs the fixture.
    MatchmakingSeeds() : Matchmaking(GetParam()) {}
};

// One frame each for Login and Connected, a search of 3 to 10 s with a clock counting whole
// seconds from 00:00, the opponent shown for 1 s, two frames, then the mission scene.
TEST_P(MatchmakingSeeds, TheSearchRunsStepByStepToTheMissionScene) {
    battle().battle_btn_presssed();
    // No frame has been stepped yet, so the status, the game mode and the hidden panels are all
    // set within the button handler itself.
    EXPECT_EQ(battle().status, BattleStatus::Login);
    EXPECT_EQ(game_data::Instance(t.world()).get_gameMode(), 1);
    EXPECT_FALSE(shown("adv"));
    EXPECT_FALSE(shown("header"));
    EXPECT_FALSE(shown("levels"));
    EXPECT_FALSE(shown("searching")) << "hidden when the panel is first shown";
    t.step();
    EXPECT_EQ(battle().status, BattleStatus::Connected);
    EXPECT_TRUE(shown("match_panel"));
    t.step();
    EXPECT_EQ(battle().status, BattleStatus::MatchPlayer);
    EXPECT_TRUE(shown("searching"));
    EXPECT_EQ(text("m_name"), "Ann");
    // The wait is drawn at random, so it is read here to compare with the measured search time
    // below.
    const float wait = battle().waitMatchTime;
    EXPECT_GE(wait, 3.0f);
    EXPECT_LE(wait, 10.0f);

    const double search_start = t.world().time().now;
    t.step();
    EXPECT_EQ(text("clock"), "00:00");
    int last_shown = 0;
    while (battle().status == BattleStatus::MatchPlayer) {
        t.step();
        // Drops the minutes and the colon, so "00:07" gives 7. Minutes can be ignored because the
        // search ends long before 60 s.
        const int clock = std::stoi(text("clock").substr(3));
        // From one frame to the next the clock may stay or go up by one. A skipped second or a
        // step backwards fails.
        EXPECT_TRUE(clock == last_shown || clock == last_shown + 1) << text("clock");
        last_shown = clock;
        // Ends the loop if the search never finishes: the longest wait is 10 s, and 11 s leaves a
        // second of slack.
        ASSERT_LT(t.world().time().now - search_start, 11.0);
    }
    ASSERT_EQ(battle().status, BattleStatus::Matched);
    const double matched_at = t.world().time().now;
    // The small allowance covers rounding in the summed frame times.
    EXPECT_GE(matched_at - search_start, wait - 1e-3);
    EXPECT_GE(matched_at - search_start, 3.0 - 1e-3);
    EXPECT_FALSE(shown("searching"));
    const game_data& data = game_data::Instance(t.world());
    EXPECT_TRUE(is_random_name(text("o_name"))) << text("o_name");
    // The opponent on the panel and the one kept in the game data must be the same, both in name
    // and in picture object.
    EXPECT_EQ(data.oPlayer_name, text("o_name"));
    ASSERT_TRUE(data.oplayer_image);
    EXPECT_EQ(data.oplayer_image, t.named("o_icon").get<Image>()->picture);
    EXPECT_NE(std::find(panel().avatar.begin(), panel().avatar.end(), data.oplayer_image), panel().avatar.end());

    while (battle().status == BattleStatus::Matched) t.step();
    EXPECT_EQ(battle().status, BattleStatus::InitData);
    // The tolerance is 0.025 s, one and a half frames at 60 per second, since a status change is
    // noticed only after a whole step.
    EXPECT_NEAR(t.world().time().now - matched_at, 1.0, 1.5 / 60.0);
    EXPECT_EQ(t.world().scene_name(), "test");
    // The next frame sets LoadScene, and the mission scene comes in at its end.
    t.step();
    EXPECT_EQ(t.world().scene_name(), "1");
}

// Each seed repeats the whole run with its own random draws.
INSTANTIATE_TEST_SUITE_P(Seeds, MatchmakingSeeds, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(Matchmaking, NoNetworkAtTheButtonShowsTheDisconnectionPanelAndStartsNothing) {
    network(false);
    battle().battle_btn_presssed();
    EXPECT_TRUE(shown("disconnected"));
    EXPECT_TRUE(t.logged(Battle_UI::network_message));
    // The level objects stay visible, which shows that the network is checked before anything is
    // hidden.
    EXPECT_TRUE(shown("levels"));
    // Extra frames would expose a search that had been started but not yet shown.
    t.step(5);
    EXPECT_EQ(battle().status, BattleStatus::Wait);
    EXPECT_FALSE(shown("match_panel"));

    battle().back_to_home();
    EXPECT_FALSE(shown("disconnected"));
    // SetUp leaves this object visible, so finding it hidden means the menu code turned it off.
    EXPECT_FALSE(shown("weapons"));
    EXPECT_TRUE(shown("main_menu"));
    EXPECT_TRUE(shown("header"));
}

// A network lost during the search shows the panel on the next frame and freezes the clock;
// retry checks the network again before anything else.
TEST_F(Matchmaking, ANetworkLostMidSearchShowsThePanelAndRetryChecksAgain) {
    start_search();
    // Shorter than the 3 s minimum wait, so the search is still running whatever wait was drawn.
    t.step_seconds(2.0f);
    const std::string clock = text("clock");
    network(false);
    t.step();
    EXPECT_EQ(battle().status, BattleStatus::Disconnected);
    EXPECT_TRUE(shown("disconnected"));
    EXPECT_TRUE(t.logged(Battle_UI::network_message));
    // Longer than the longest search plus the 1 s opponent display, so a flow that was still
    // running would have reached the mission by now.
    t.step_seconds(12.0f);
    EXPECT_EQ(text("clock"), clock);
    EXPECT_EQ(t.world().scene_name(), "test");

    battle().retry();
    EXPECT_TRUE(shown("disconnected")) << "still no network";
    EXPECT_EQ(battle().status, BattleStatus::Disconnected);

    network(true);
    battle().retry();
    EXPECT_FALSE(shown("disconnected"));
    EXPECT_EQ(battle().status, BattleStatus::Login);
    // Retry begins again from Login. The limit of 720 steps is 12 s at 60 frames per second,
    // enough for a 10 s wait, the 1 s display and the few single frames between.
    EXPECT_TRUE(t.step_until([&] { return t.world().scene_name() == "1"; }, 60 * 12));
}

TEST_F(Matchmaking, CancelFreezesTheClockAndLoadsNoScene) {
    start_search();
    // Again under the 3 s minimum, so the cancel lands inside the search, and 2.5 s shows as
    // "00:02" because the clock counts whole seconds.
    t.step_seconds(2.5f);
    battle().cancelConnectButton_OnClick(nullptr);
    const std::string clock = text("clock");
    EXPECT_EQ(clock, "00:02");
    t.step_seconds(12.0f);
    EXPECT_EQ(battle().status, BattleStatus::Wait);
    EXPECT_EQ(text("clock"), clock);
    EXPECT_TRUE(shown("match_panel")) << "the panels stay as they are";
    EXPECT_EQ(t.world().scene_name(), "test");
}

TEST(ShootingPlayerTest, NamesAreAlwaysFromTheListAndEveryNameComesUp) {
    Random random(7);
    ShootingPlayer p;
    std::set<std::string> seen;
    for (int i = 0; i < 3000; ++i) {
        p.SetRandomName(random);
        ASSERT_TRUE(is_random_name(p.playerName)) << p.playerName;
        seen.insert(p.playerName);
    }
    // Each name drawn is already known to be in the list, so equal sizes mean that all of them
    // came up. A duplicate in the list would fail here too, as the set keeps one copy.
    EXPECT_EQ(seen.size(), ShootingPlayer::random_names.size());
}

TEST(ShootingPlayerTest, RoundsOutsideTheThreeAreIgnored) {
    ShootingPlayer p;
    p.SetRoundScore(1, 40);
    // Scores for one round add up: 40 + 25 gives the 65 checked below.
    p.SetRoundScore(1, 25);
    p.SetRoundWin(2);
    // Valid rounds are 0 to 2, so 3 is the first index past the end and -1 lies just below the
    // start.
    for (const int outside : {3, 4, -1}) {
        p.SetRoundScore(outside, 10);
        p.SetRoundWin(outside);
        EXPECT_EQ(p.GetRoundData(outside), nullptr);
        EXPECT_FALSE(p.GetRoundWin(outside));
    }
    // Stops the test on null before the pointer is dereferenced.
    ASSERT_NE(p.GetRoundData(1), nullptr);
    EXPECT_EQ(p.GetRoundData(1)->score, 65);
    // Round 0 was never written, so a zero score shows that the ignored calls did not spill into
    // it.
    EXPECT_EQ(p.GetRoundData(0)->score, 0);
    EXPECT_TRUE(p.GetRoundWin(2));
    EXPECT_FALSE(p.GetRoundWin(0));
}

TEST(MatchClock, ShowsMinutesWithinTheHourAndSeconds) {
    const struct {
        int seconds;
        const char* shown;
    } cases[] = {{0, "00:00"}, {7, "00:07"}, {65, "01:05"}, {3599, "59:59"}, {3661, "01:01"}, {-4, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(UI_Battle_MatchPlayerUI::clock_text(c.seconds), c.shown) << c.seconds;
}

}  // namespace
}  // namespace bc
