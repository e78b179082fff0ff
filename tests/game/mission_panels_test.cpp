/*
 * Checks the panels around a mission: the ways on after a win, rating and sharing, the shop, the
 * failure reason, the ways out, and the reward pop-up over the results. Most of the scene tests
 * build a MissionScene, attach a Panels to its InGameGUI and call the display's handlers. They
 * then read the result from active flags, stored values and the messages the logged panels
 * recorded. GameManager::level_no, GameManager1::make_weapon_selection and links::rate_us_link
 * outlive a scene, so tests set them before use and put back values that could leak. The last test
 * plays the shipped first level with real taps and keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/array_start_pos.h"
#include "core/game_starter.h"
#include "menus/GameManager1.h"
#include "menus/links.h"
#include "platform/services/link_service.h"
#include "mission_fixture.h"

namespace bc::mission_test {
namespace {

// The panels of the mission's ways on, added beside the fixture's display.
struct Panels {
    // Writes the new objects into the display's own fields, so it runs after the scene is built.
    // The share panel and the share object start shown and the rest hidden, which lets a test see
    // the share panel being closed.
    explicit Panels(MissionScene& s) : s(s) {
        InGameGUI& g = s.gui();
        g.store_panel = logged("store_panel");
        g.rate_us_check = plain("rate_us_check");
        g.rate_us_panel = logged("rate_us_panel");
        g.share_us_panel = plain("share_us_panel", true);
        g.share_added_coins = plain("share_added_coins");
        g.fail_reason_text = text("fail_reason_text");
        g.game_end_total_coins = text("game_end_total_coins");
        g.share_obj = logged("share", true);
        g.loading_screen = logged("loading_screen");
    }
    ObjectRef plain(const char* name, bool shown = false) {
        Object& o = s.t.world().create(name, &s.gui().object());
        o.set_active(shown);
        return o.ref();
    }
    // Adds a MessageLog, so that what the display sends to this panel can be read back as strings
    // of the form "start_loading:main_menu". With the loading screen made this way, a test can
    // press several ways out in one scene without a scene change.
    ObjectRef logged(const char* name, bool shown = false) {
        ObjectRef r = plain(name, shown);
        r->add<MessageLog>();
        return r;
    }
    Ref<Text> text(const char* name) { return s.t.world().create(name, &s.gui().object()).add<Text>().ref<Text>(); }
    // Valid only for panels made by logged(); one made by plain() has no MessageLog to
    // dereference.
    MessageLog& log(const ObjectRef& panel) { return *panel->get<MessageLog>(); }

    // Held by reference, so the scene has to outlive this object. The tests declare the scene
    // first, and locals are destroyed in reverse order.
    MissionScene& s;
};

TEST(MissionPanels, NextLevelRoutes) {
    struct Case {
        int level, draw;
        const char* scene;
        bool open_level_selection;
    };
    // The level is the one about to be played, and the draw is passed in, which makes the route
    // repeatable. Level 11 goes straight to scene "1" on draw 1 and to the level selection on 0 or
    // 2. Levels 2 and 51 go to the menu even on draw 1, and 51 and 101 do so without opening the
    // level selection.
    const Case cases[] = {
        {1, 0, "1", false},          {2, 1, "main_menu", true},   {51, 1, "main_menu", false},
        {101, 0, "main_menu", false}, {11, 1, "1", false},        {11, 0, "main_menu", true},
        {11, 2, "main_menu", true},   {50, 1, "1", false},        {100, 2, "main_menu", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " draw " << c.draw);
        const InGameGUI::NextLevelRoute route = InGameGUI::next_level_route(c.level, c.draw, true);
        EXPECT_EQ(route.scene, c.scene);
        EXPECT_EQ(route.open_level_selection, c.open_level_selection);
        // After the last level the game ships, the level selection, whatever the draw.
        const InGameGUI::NextLevelRoute beyond = InGameGUI::next_level_route(c.level, c.draw, false);
        EXPECT_EQ(beyond.scene, "main_menu");
        EXPECT_TRUE(beyond.open_level_selection);
    }
}

// The button itself: the new level is the one the next scene plays, through the loading screen.
TEST(MissionPanels, NextButtonRaisesTheLevelAndLeavesThroughTheLoadingScreen) {
    // The new levels are 2, 51 and 101, whose expected scene is the menu. The draw is not fixed
    // here, so a level such as 11 would make the result vary from run to run.
    for (int played : {1, 50, 100}) {
        SCOPED_TRACE(played);
        MissionScene s;
        s.levels.resize(102);  // levels 1 to 101 are shipped
        s.build();
        s.tap_start();
        Panels p(s);
        s.gui().level_no = played;
        // Starts as the opposite of the value expected below, so a press that left the flag alone
        // would fail in each round.
        GameManager1::make_weapon_selection = played != 1;
        // Stops time as a pause would, so that the check for a scale of 1 proves the button
        // restored it.
        s.t.world().time().scale = 0.0f;
        s.t.world().send_message(s.gui().object(), "next_button_pressed");
        EXPECT_EQ(GameManager::level_no, played + 1);
        EXPECT_EQ(s.t.world().time().scale, 1.0f);
        EXPECT_EQ(GameManager1::make_weapon_selection, played == 1);
        EXPECT_EQ(p.log(s.gui().loading_screen).calls, std::vector<std::string>{"start_loading:main_menu"});
        EXPECT_TRUE(s.gui().loading_screen->active_self());
    }
    // The flag is static and would otherwise carry over into later tests in the same process.
    GameManager1::make_weapon_selection = false;
}

// After an ordinary level about one next press in three goes straight on to the mission.
TEST(MissionPanels, NextAfterAnOrdinaryLevelGoesStraightOnAboutOnceInThree) {
    MissionScene s;
    s.levels.resize(12);  // level 11 is shipped
    s.build();
    Panels p(s);
    constexpr int presses = 300;
    // Each press raises the level, so it is put back to 10 every time to keep asking about level
    // 11.
    for (int i = 0; i < presses; ++i) {
        s.gui().level_no = 10;
        s.gui().next_button_pressed();
    }
    const int straight = p.log(s.gui().loading_screen).count("start_loading:1");
    // The two counts must add up to all the presses, which rules out a press that was lost or led
    // to some other scene.
    EXPECT_EQ(straight + p.log(s.gui().loading_screen).count("start_loading:main_menu"), presses);
    // Expects 100 of 300, give or take 30. For independent draws at one in three the standard
    // deviation is about 8, so a chance failure is rare while a wrong ratio such as one in two,
    // about 150, is caught.
    EXPECT_NEAR(straight, presses / 3, presses / 10);

    // Level 12 is not: the level selection every time.
    p.log(s.gui().loading_screen).calls.clear();
    // The levels run to index 11, so level 12 has no entry. If the one in three draw still
    // applied, 30 presses without one going straight on would have a chance of about 1 in 190,000.
    for (int i = 0; i < 30; ++i) {
        s.gui().level_no = 11;
        s.gui().next_button_pressed();
    }
    EXPECT_EQ(p.log(s.gui().loading_screen).count("start_loading:main_menu"), 30);
    EXPECT_TRUE(GameManager1::make_weapon_selection);
    GameManager1::make_weapon_selection = false;
}

TEST(MissionPanels, RatePromptAndQuestion) {
    struct Case {
        int asked, pressed, level;
        bool question, rating;
    };
    // An answer of -1 brings the question, 0 brings nothing, and 1 brings the rating panel unless
    // it was already pressed. Level 10 gets no rating panel even with an answer of 1, while levels
    // 0 and 9 do.
    const Case cases[] = {
        {-1, 0, 9, true, false}, {1, 0, 9, false, true}, {1, 0, 10, false, false},
        {1, 1, 9, false, false}, {0, 0, 9, false, false}, {1, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << "/" << c.pressed << "/" << c.level);
        MissionScene s(c.level);
        s.build();
        Panels p(s);
        s.t.store().set_int("yes_no_rate_us", c.asked);
        s.t.store().set_int("rate_us_pressed", c.pressed);
        GameManager::level_no = c.level;
        // Starts the panel shown in the two cases where the answer is 1 but no rating is due, so
        // the check has to hide it. Where a rating is due it starts hidden, so the check has to
        // show it.
        s.gui().rate_us_panel->set_active(!c.rating && c.asked == 1);
        s.gui().oprn_rate_check();
        EXPECT_EQ(s.gui().rate_us_check->active_self(), c.question);
        EXPECT_EQ(s.gui().rate_us_panel->active_self(), c.rating);
    }
    // 1 and 0 are stored and close the question, and only 1 goes on to the rating panel. 7 is
    // neither, so the question stays open and the stored value stays -1.
    for (int answer : {1, 0, 7}) {
        SCOPED_TRACE(answer);
        MissionScene s(9);
        s.build();
        Panels p(s);
        GameManager::level_no = 9;
        s.t.store().set_int("yes_no_rate_us", -1);
        s.gui().oprn_rate_check();
        s.gui().yes_or_no(answer);
        EXPECT_EQ(s.gui().rate_us_check->active_self(), answer == 7);
        EXPECT_EQ(s.t.store().get_int("yes_no_rate_us"), answer == 7 ? -1 : answer);
        EXPECT_EQ(s.gui().rate_us_panel->active_self(), answer == 1);
    }
}

// Opening the rating page is remembered, so the player is not asked again; a link that does
// not open is not.
TEST(MissionPanels, TheRatingLinkOnceOpenedStopsThePrompt) {
    for (const char* link : {"", "https://play.example.org/brindlecrest"}) {
        SCOPED_TRACE(link);
        MissionScene s(9);
        // Takes the world's log and is declared after the scene, so it is destroyed first. The
        // world must not be left holding its address, hence the reset at the end of the round.
        LinkService opener{s.t.world().log()};  // headless: logs the address it opens
        s.t.world().set_service(&opener);
        s.build();
        Panels p(s);
        // The link is shared by the whole process. It is put back straight after the press, before
        // the checks.
        const std::string saved = links::rate_us_link;
        links::rate_us_link = link;
        s.gui().rate_us_pressed();
        links::rate_us_link = saved;
        const bool opened = std::string(link).size() > 0;
        EXPECT_EQ(s.t.store().get_int("rate_us_pressed"), opened ? 1 : 0);
        // With the answer set to 1 and level 9, the prompt depends only on whether the press was
        // remembered.
        s.t.store().set_int("yes_no_rate_us", 1);
        GameManager::level_no = 9;
        s.gui().oprn_rate_check();
        EXPECT_EQ(s.gui().rate_us_panel->active_self(), !opened);
        s.t.world().set_service<LinkService>(nullptr);  // the opener goes before the world
    }
}

TEST(MissionPanels, ShareBonusPaysEachShareAndNeedsASharer) {
    MissionScene s;
    s.build();
    Panels p(s);
    // The stored 500 and the mission's 40 are kept apart on purpose: one share adds 100 to both,
    // giving 600 in the store and "140" on the results.
    s.t.store().set_int("total_coins", 500);
    s.gui().total_coins = 40;
    s.gui().share_game();
    EXPECT_EQ(s.t.store().get_int("total_coins"), 600);
    EXPECT_EQ(s.gui().game_end_total_coins->text, "140");
    EXPECT_EQ(s.t.store().get_int("share_us_propmt"), 1);
    EXPECT_FALSE(s.gui().share_us_panel->active_self());
    EXPECT_TRUE(s.gui().share_added_coins->active_self());
    s.gui().share_game();
    EXPECT_EQ(s.t.store().get_int("total_coins"), 700);
    // Shares without paying: the store stays at 700, yet the log below counts this call as the
    // third CallShare.
    s.gui().simple_share();
    EXPECT_EQ(s.t.store().get_int("total_coins"), 700);
    EXPECT_EQ(p.log(s.gui().share_obj).count("CallShare"), 3);

    // Nothing shared without a sharing component, so nothing paid.
    s.gui().share_obj = ObjectRef();
    s.gui().share_game();
    EXPECT_EQ(s.t.store().get_int("total_coins"), 700);
}

TEST(MissionPanels, TheShopOpensOverThePanelItReturnsTo) {
    MissionScene s;
    s.build();
    s.tap_start();
    Panels p(s);
    InGameGUI& g = s.gui();
    // With all three values at zero, pressing the air strike is expected to open the store.
    g.set_items_gui_values(0, 0, 0);
    g.ingame_penel->set_active(true);
    g.air_strike_pressed();
    EXPECT_TRUE(g.store_panel->active_self());
    EXPECT_FALSE(g.ingame_penel->active_self());
    EXPECT_EQ(p.log(g.store_panel).count("set_prev_panel:ingame_penel"), 1);

    // Puts the panels by hand into the state of a lost mission, so the second route into the store
    // starts with the store closed. The message carries the name of the panel that was hidden,
    // which differs between the two routes, so the log needs no clearing.
    g.store_panel->set_active(false);
    g.level_fail_panel->set_active(true);
    g.buy_button_pressed();
    EXPECT_TRUE(g.store_panel->active_self());
    EXPECT_FALSE(g.level_fail_panel->active_self());
    EXPECT_EQ(p.log(g.store_panel).count("set_prev_panel:level_fail_panel"), 1);
}

TEST(MissionPanels, TheFailurePanelSaysWhyTheMissionWasLost) {
    struct Case {
        const char* how;
        const char* says;
    };
    const Case cases[] = {{"time", "Time is up"},
                          {"bullets", "Out of bullets before the score was reached"},
                          {"targets", "No targets left to reach the score"},
                          {"killed", "You were killed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        MissionScene s;
        s.build();
        s.tap_start();
        Panels p(s);
        InGameGUI& g = s.gui();
        const std::string how = c.how;
        if (how == "time") g.update_time_gui(0.0f);
        if (how == "bullets") {
            // Leaves one bullet, fires it and scores nothing, so the bullets run out with the
            // score short.
            g.bullet_remaining = 1;
            g.bullet_shooted();
            g.add_score(0);
        }
        // Clearing the tag takes a target out of the next search, so the loop ends once none is
        // found, without destroying an object.
        if (how == "targets") {
            while (Object* target = s.t.world().find_with_tag("shooting_target")) target->set_tag("");
            g.check_targets_remain();
        }
        if (how == "killed") s.t.world().send_message(g.object(), "player_dead");
        // A second reason after the first does not change what the panel says.
        g.update_time_gui(0.0f);
        // The panel comes up some time after the mission is lost, so the test lets 1.6 s pass
        // before looking.
        s.t.step_seconds(1.6f);
        ASSERT_TRUE(s.shown("level_fail_panel"));
        EXPECT_EQ(g.fail_reason_text->text, c.says);
    }
}

TEST(MissionPanels, WaysOutRestoreTimeAndGoThroughTheLoadingScreen) {
    MissionScene s;
    s.build();
    s.tap_start();
    Panels p(s);
    s.gui().paused_btn_pressed();
    ASSERT_EQ(s.t.world().time().scale, 0.0f);
    s.gui().home_btn_pressed();
    EXPECT_EQ(s.t.world().time().scale, 1.0f);
    // Leaving for home has already restored the scale, so it is stopped again to make the restart
    // prove its own reset.
    s.t.world().time().scale = 0.0f;
    s.gui().restart_btn_pressed();
    EXPECT_EQ(s.t.world().time().scale, 1.0f);
    EXPECT_EQ(p.log(s.gui().loading_screen).calls,
              (std::vector<std::string>{"start_loading:main_menu", "start_loading:1"}));
}

// Escape closes the top pop-up, one at a time, and leaves the panel under them.
TEST(MissionPanels, EscapeClosesThePopUpsOneAtATime) {
    MissionScene s;
    s.build();
    Panels p(s);
    InGameGUI& g = s.gui();
    // The panels are raised by hand, so only the order in which escape closes them is tested, not
    // how they came up.
    g.level_success_panel->set_active(true);
    g.reward_panel->set_active(true);
    g.share_added_coins->set_active(true);
    g.escape_pressed();
    EXPECT_FALSE(g.share_added_coins->active_self());
    EXPECT_TRUE(g.reward_panel->active_self());
    g.escape_pressed();
    EXPECT_FALSE(g.reward_panel->active_self());
    g.escape_pressed();
    EXPECT_TRUE(g.level_success_panel->active_self());
}

TEST(MissionPanels, RemoveAdsAsksThePurchaseServiceAndTheCoinPacksOpen) {
    MissionScene s;
    s.build();
    Panels p(s);
    s.gui().remove_ads();
    EXPECT_EQ(s.ads().count("buy_remove_ads"), 1);
    // Panels does not make this one, so it is added here before the display is asked to open it.
    s.gui().nec_panel = p.plain("nec_panel");
    s.gui().open_nec_panel();
    EXPECT_TRUE(s.gui().nec_panel->active_self());
}

TEST(MissionPanels, TheBriefingSaysWhatToDoWithTheBulletsAndTheTimeLimit) {
    // Times read as minutes and seconds: 90 s becomes 01:30 and 45 s becomes 00:45.
    array_start_pos range;
    range.require_score = 50;
    range.total_bullets = 10;
    range.total_time = 90.0f;
    range.more_than_rings = 3;
    range.more_than_value = 9;
    range.save_bullets = 4;
    range.star_time = 45.0f;
    EXPECT_EQ(game_starter::briefing(range),
              "Hit the boards and score 50 points with 10 bullets. Time limit 01:30. For more stars: 3 shots of "
              "ring 9 or better, 4 bonus bullets, 00:45 left on the clock.");
    // The island type swaps the boards for soldiers and adds the warning that they fire back. The
    // counts of 1 below check the singular "1 bullet" and "1 shot", while the 4 bonus bullets stay
    // plural.
    range.level_type_is = level_Types::island;
    range.total_bullets = 1;
    range.more_than_rings = 1;
    EXPECT_EQ(game_starter::briefing(range),
              "Shoot the soldiers and score 50 points with 1 bullet. They fire back: stay alive. Time limit 01:30. "
              "For more stars: 1 shot of ring 9 or better, 4 bonus bullets, 00:45 left on the clock.");
}

// The real mission: the level reward pops up over the results, and until it is closed the
// results' buttons cannot be pressed, by a tap or from the keyboard.
class RewardPopUp : public ShippedLevelOne {};

TEST_F(RewardPopUp, BlocksTheResultsButtonsUntilClosed) {
    t.store().set_int("levels_unlocked", 1);  // the first win pays a medic kit and an air strike
    ASSERT_TRUE(t.press("tap_to_start"));
    t.step(3);
    InGameGUI& gui = *t.world().find_with_tag("ingamegui")->get<InGameGUI>();
    // Scores the whole requirement in one go, which wins without depending on aim or on the number
    // of boards.
    gui.add_score(gui.total_score_req);
    t.step_seconds(3.0f);
    ASSERT_TRUE(t.named("reward_panel").active_in_hierarchy());
    ASSERT_TRUE(t.named("level_success_panel").active_in_hierarchy());
    // If the cover were narrower than the window, a tap beside it could reach the buttons
    // underneath.
    EXPECT_GT(gui.reward_panel->get<Widget>()->world_rect().w, 1279.0f) << "the cover spans the window";

    // Taps the place where a widget lies instead of calling its handler, so whatever is on top
    // there gets the tap. The centre is the position plus half the size, converted to screen
    // coordinates.
    const auto tap_on = [&](const char* name) {
        const Rect r = t.named(name).get<Widget>()->world_rect();
        t.tap(t.ui().to_screen(r.position() + r.size() * 0.5f));
        t.step();
    };
    for (const char* under : {"next_btn", "restart_btn", "home_btn"}) tap_on(under);
    EXPECT_FALSE(t.named("loading_screen").active_in_hierarchy()) << "a way out was taken through the pop-up";
    EXPECT_EQ(GameManager::level_no, 1);
    // Tab reaches only the pop-up's button; Enter presses it.
    t.input().key_down("Tab");
    t.step();
    t.input().key_up("Tab");
    t.input().key_down("Return");
    t.step();
    t.input().key_up("Return");
    t.step();
    EXPECT_FALSE(t.named("reward_panel").active_in_hierarchy());
    // The same tap that did nothing before now raises the level to 2, which shows that the pop-up
    // had blocked it and that the tap had not simply missed.
    tap_on("next_btn");
    EXPECT_EQ(GameManager::level_no, 2);
}

}  // namespace
}  // namespace bc::mission_test
