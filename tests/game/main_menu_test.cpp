/*
 * Drives the whole main menu as a player would, through named buttons, keys and the wheel, and
 * checks which panels show and what is stored. Most tests first write the store, then open the
 * scene, because the menu reads the player's progress and choices from there. Panels lead from the
 * main menu through missions, levels, weapons and shop to the loading screen. Several choices also
 * live in static fields that outlast a world, so the fixture resets them around each test. Two
 * pop-up tests and a battle test check timing and the path into battle mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/main_menu_scene.h"
#include "core/GameManager.h"
#include "core/game_data.h"
#include "core/loading_text.h"
#include "core/preloadingscene.h"
#include "menus/GameManager1.h"
#include "menus/main_menu_1.h"
#include "menus/menu_keys.h"
#include "menu_fixture.h"
#include "menus/popup_scaling.h"
#include "platform/input/device.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// The menu scene over the shipped levels (or as many as a test ships), opened as a returning
// player would find it unless a test sets the store first.
class MainMenu : public ::testing::Test {
protected:
    // Static fields keep their values from one test's world to the next, so they are reset before
    // the scene is opened and the mute switches are put back afterwards.
    void SetUp() override { menu_test::reset_menu_statics(t); }
    void TearDown() override { GameManager1::isMusicMute = GameManager1::isSoundMute = false; }

    void open(int levels_shipped = 90) { menu_test::open_menu_scene(t, levels_shipped); }
    void open_returning(int levels_shipped = 90) {
        // Any stored language makes the menu skip the language panel, so this must be written
        // before the scene loads.
        t.store().set_int("language_selected", 1);
        open(levels_shipped);
    }

    // A missing object counts as hidden, and so does an active one under an inactive parent. Tests
    // that need the object's own switch read active_self instead.
    bool shown(const char* name) {
        const Object* o = t.world().find(name);
        return o && o->active_in_hierarchy();
    }
    main_menu_1& menu() { return *t.named("main_menu").get<main_menu_1>(); }
    // The key is held for one step and released for another, so two calls in a row read as two
    // presses and not as one long one. Each call costs two steps.
    void key(const char* name) {
        t.input().key_down(name);
        t.step();
        t.input().key_up(name);
        t.step();
    }
    // Opens the level list of `mission` through the menu's own buttons.
    void show_levels(int mission) {
        // A failed ASSERT leaves only this helper. The calling test goes on, so its later failures
        // may be results of this one.
        ASSERT_TRUE(t.press("play_btn"));
        ASSERT_TRUE(t.press("mission_" + std::to_string(mission)));
        t.step(2);
    }
    // Counts the open buttons of the list on screen and checks for each that exactly one of its
    // two forms, open or locked, is shown.
    int open_level_buttons() {
        int open = 0;
        for (int j = 1; j <= 30; ++j) {
            const bool is_open = shown(("level_" + std::to_string(j)).c_str());
            EXPECT_NE(is_open, shown(("level_" + std::to_string(j) + "_locked").c_str())) << "button " << j;
            open += is_open;
        }
        return open;
    }

    TestWorld t;
};

TEST_F(MainMenu, TheFirstPanelFollowsTheStoredChoices) {
    const struct {
        const char* what;
        bool language_chosen;
        const char* country;
        bool ignore_country;
        bool weapon_selection;
        const char* panel;
    } cases[] = {
        {"first run", false, "", false, false, "languages_panel"},
        {"language chosen", true, "", false, false, "main_menu_panel"},
        {"Pakistan", false, "Pakistan", false, false, "main_menu_panel"},
        {"Pakistan, country ignored", false, "Pakistan", true, false, "languages_panel"},
        {"back from a mission", false, "", false, true, "level_selection_panel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a world of its own, because opening the menu writes to the store and would
        // change what the next row starts from.
        TestWorld fresh;
        fresh.world().scenes().add("1", 1, [](World&) {});
        LevelData levels;
        levels.levels.resize(90);
        register_main_menu_scene(fresh.world(), levels);
        if (c.language_chosen) fresh.store().set_int("language_selected", 3);
        fresh.store().set_string("which_country", c.country);
        // Both flags are static and are read as the menu opens, so they must be set before the
        // scene is loaded.
        preloadingscene::ignore_country = c.ignore_country;
        GameManager1::make_weapon_selection = c.weapon_selection;
        fresh.world().load_scene_now("main_menu");
        fresh.step();
        for (const char* panel : {"languages_panel", "main_menu_panel", "level_selection_panel"}) {
            const Object* o = fresh.world().find(panel);
            // Exactly one of the three panels may be active, so the two that are not expected are
            // checked as well.
            EXPECT_EQ(o && o->active_self(), std::string(panel) == c.panel) << panel;
        }
        // Opening the menu uses up the return-from-mission flag, so the next visit starts
        // normally. It also fills in the defaults: level 1 is unlocked, and -1 means that the rate
        // question has no answer yet.
        EXPECT_FALSE(GameManager1::make_weapon_selection);
        EXPECT_EQ(fresh.store().get_int("levels_unlocked"), 1);
        EXPECT_EQ(fresh.store().get_int("yes_no_rate_us"), -1);
    }
    preloadingscene::ignore_country = false;
}

TEST_F(MainMenu, TheFirstRunAsksForTheLanguageOnceAndTheNextStartGoesToTheMainMenu) {
    open();
    EXPECT_TRUE(shown("languages_panel"));
    // The language is stored as soon as the panel is shown, before any button is pressed, so the
    // question is not asked twice even if the player leaves here.
    EXPECT_EQ(t.store().get_int("language_selected"), 1);
    ASSERT_TRUE(t.press("language_1_btn"));
    EXPECT_TRUE(shown("main_menu_panel"));

    t.world().load_scene_now("main_menu");
    t.step();
    EXPECT_FALSE(shown("languages_panel"));
    EXPECT_TRUE(shown("main_menu_panel"));
}

TEST_F(MainMenu, AButtonOfAMissionStartsItsLevelAndALockedOrMissingLevelNever) {
    // Levels are numbered through all the missions, 30 to each, so 35 opens the whole first
    // mission and five levels of the second.
    t.store().set_int("levels_unlocked", 35);
    // A star text has an unused character at index 0, so that the digit of level j is at index j.
    // The three texts add up to 90 + 10 + 90 = 190 stars, just enough to open the second mission.
    t.store().set_string("stars_value1", "0" + std::string(30, '3') + std::string(70, '0'));
    t.store().set_string("stars_value3", "0" + std::string(30, '3') + std::string(70, '0'));
    t.store().set_string("stars_value2", "0" + std::string(10, '1') + std::string(90, '0'));
    // Set to battle mode on purpose, so that the 0 found later shows that pressing a level puts
    // the normal mode back.
    game_data::Instance(t.world()).set_gameMode(1);
    open_returning(40);

    show_levels(1);
    ASSERT_TRUE(t.press("level_5"));
    // Button 5 of mission 1 is level 1 x 30 + 5 = 35.
    EXPECT_EQ(GameManager::level_no, 35);
    EXPECT_EQ(menu().level_no, 35);
    EXPECT_EQ(game_data::Instance(t.world()).get_gameMode(), 0);
    EXPECT_TRUE(shown("Weapon_Selection"));
    EXPECT_FALSE(shown("level_selection_panel"));

    // Level 36 is locked, and with 40 levels shipped level 41 does not exist however far the
    // player has come: a press sent past the hidden buttons still starts neither.
    t.store().set_int("levels_unlocked", 60);
    ASSERT_TRUE(t.press("weapons_back_btn"));
    t.step(2);
    // The store now allows up to level 60, but with 40 levels shipped the second mission ends at
    // level 40, which leaves buttons 1 to 10.
    EXPECT_EQ(open_level_buttons(), 10);
    // Buttons 11 and 30 would be levels 41 and 60, which are not shipped. The other two lie
    // outside the range of 1 to 30. None of them may replace the level chosen before.
    for (int button : {11, 30, 0, -40}) {
        t.named("main_menu").send_message("level_btn_pressed", button);
        EXPECT_EQ(GameManager::level_no, 35) << button;
    }
    EXPECT_TRUE(shown("level_selection_panel"));
}

TEST_F(MainMenu, TheSecondMissionOpensAt190Stars) {
    // A mission holds at most 30 x 3 = 90 stars. The second row totals 189 and stays locked, and
    // the third has the one star more that opens it.
    const struct {
        int mission1_stars, mission2_stars, mission3_stars;
        bool second_open;
    } cases[] = {{0, 0, 0, false}, {90, 90, 9, false}, {90, 90, 10, true}, {90, 90, 90, true}};
    open_returning();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission1_stars + c.mission2_stars + c.mission3_stars);
        // Spreads a total over the levels from the first on, three stars at a time. A total of 10
        // gives the digits 3, 3, 3, 1 after the unused first character.
        const auto stars = [](int total) {
            std::string s(101, '0');
            for (int j = 1; total > 0; ++j, total -= 3) s[static_cast<std::size_t>(j)] = static_cast<char>('0' + std::min(total, 3));
            return s;
        };
        t.store().set_string("stars_value1", stars(c.mission1_stars));
        t.store().set_string("stars_value2", stars(c.mission2_stars));
        t.store().set_string("stars_value3", stars(c.mission3_stars));
        ASSERT_TRUE(t.press("play_btn"));
        EXPECT_TRUE(shown("mission_0"));
        EXPECT_FALSE(shown("mission_0_locked"));
        EXPECT_EQ(shown("mission_1"), c.second_open);
        EXPECT_EQ(shown("mission_1_locked"), !c.second_open);
        // The stars are read again when play opens the mission panel, so each round has to leave
        // it first.
        ASSERT_TRUE(t.press("missions_back_btn"));
    }
}

TEST_F(MainMenu, LevelButtonsOpenUpToTheHighestUnlockedLevel) {
    const struct {
        int unlocked;
        int open[3];  // per mission
    } cases[] = {{1, {1, 0, 0}},        {30, {30, 0, 0}},       {31, {30, 1, 0}},      {45, {30, 15, 0}},
                 {60, {30, 30, 0}},      {90, {30, 30, 30}},
                 // A damaged store: level 1 stays open, and no level beyond the shipped ones.
                 {-5, {1, 0, 0}},        {0, {1, 0, 0}},         {1000000, {30, 30, 30}}};
    open_returning();
    for (const auto& c : cases) {
        t.store().set_int("levels_unlocked", c.unlocked);
        for (int mission = 0; mission < 3; ++mission) {
            SCOPED_TRACE(std::to_string(c.unlocked) + " unlocked, mission " + std::to_string(mission));
            // The message is sent straight to the menu because this store has no stars, and
            // without them the second mission's button is locked.
            t.named("main_menu").send_message("mission_btn_pressed", mission);
            t.step(2);
            EXPECT_EQ(open_level_buttons(), c.open[mission]);
            // The next level to play is marked on its button, and only there.
            const int next = std::max(1, c.unlocked) - mission * 30;
            for (int j = 1; j <= 30; ++j) {
                EXPECT_EQ(shown(("level_" + std::to_string(j) + "_next").c_str()), j == next && j <= c.open[mission])
                    << "button " << j;
            }
            ASSERT_TRUE(t.press("levels_back_btn"));
        }
    }
}

TEST_F(MainMenu, EachOpenButtonShowsTheStarsOfItsDigit) {
    std::string stars(101, '0');
    stars[1] = '1';
    stars[2] = '2';
    stars[4] = '3';
    stars[5] = '9';  // a damaged digit shows no more than three
    stars[6] = 'x';  // and no digit none
    // The second text belongs to mission 1, the one opened below. With 40 levels unlocked its
    // first ten buttons are open, which covers the seven checked.
    t.store().set_string("stars_value2", stars);
    t.store().set_int("levels_unlocked", 40);
    open_returning();
    ASSERT_TRUE(t.press("play_btn"));
    t.named("main_menu").send_message("mission_btn_pressed", 1);
    t.step(2);
    // Indexed by button number, with index 0 unused like the first character of the star text.
    const int expected[] = {0, 1, 2, 0, 3, 3, 0, 0};
    for (int j = 1; j <= 7; ++j) {
        int lit = 0;
        for (int s = 1; s <= 3; ++s) {
            lit += t.world().find("level_" + std::to_string(j)) &&
                   t.world().find("level_" + std::to_string(j))->transform().find("star_" + std::to_string(s))->active_self();
        }
        EXPECT_EQ(lit, expected[j]) << "button " << j;
    }
}

TEST_F(MainMenu, TheLevelListScrollsToTheNewestLevelAndTheWheelMovesIt) {
    t.store().set_int("levels_unlocked", 27);
    open_returning();
    ScrollView& list = *t.named("level_list").get<ScrollView>();
    // Read before the list is first shown, because this is the position that hiding it must bring
    // back.
    const float before = list.normalized_position().x;
    show_levels(0);
    // The list needs some steps to travel to the newest level, so its position is read only after
    // it has had time to arrive.
    t.step(25);
    const float aimed = list.normalized_position().x;
    EXPECT_GT(aimed, before + 0.5f) << "level 27 sits at the far end of the list";

    t.input().scroll(2.0f);
    t.step();
    EXPECT_LT(list.normalized_position().x, aimed);
    // Turning the wheel up moves the list towards its beginning and down towards its end. The
    // large turn would go far past the end and must stop at exactly 1.
    t.input().scroll(-20.0f);
    t.step();
    EXPECT_FLOAT_EQ(list.normalized_position().x, 1.0f);

    // Hidden, the list goes back to where it was before it was aimed.
    ASSERT_TRUE(t.press("levels_back_btn"));
    EXPECT_FLOAT_EQ(list.normalized_position().x, before);
}

TEST_F(MainMenu, TheSwitchesMuteMusicAndSoundThroughEveryAudioPause) {
    open_returning();
    // The music has a source of its own and the sounds play on the camera's, so each switch can be
    // checked against the source it must leave alone.
    AudioSource& music = *t.named("menu_music").get<AudioSource>();
    AudioSource& sounds = *t.named("MainCamera").get<AudioSource>();
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(music.clip->name(), "menu_music");
    EXPECT_FALSE(music.clip->synthesised()) << "a headless run makes no music";
    Image& music_icon = *t.named("music_btn").transform().find("icon")->get<Image>();
    // Kept to tell by identity whether the picture has changed. It is compared but never followed,
    // so it does not matter how long the picture lives.
    const auto* icon_on = music_icon.picture.get();
    ASSERT_TRUE(t.press("settings_btn"));

    ASSERT_TRUE(t.press("music_btn"));
    // The stored value says whether the channel is muted, so "yes" means no music.
    EXPECT_EQ(t.store().get_string("Music"), "yes");
    EXPECT_TRUE(GameManager1::isMusicMute);
    EXPECT_TRUE(menu().isMusicMute);
    EXPECT_NE(music_icon.picture.get(), icon_on);
    t.step();
    EXPECT_TRUE(music.mute);
    EXPECT_FALSE(sounds.mute);

    ASSERT_TRUE(t.press("sound_btn"));
    t.step();
    EXPECT_EQ(t.store().get_string("Audio"), "yes");
    EXPECT_TRUE(sounds.mute);

    ASSERT_TRUE(t.press("music_btn"));
    ASSERT_TRUE(t.press("sound_btn"));
    t.step();
    EXPECT_EQ(t.store().get_string("Music"), "no");
    EXPECT_EQ(t.store().get_string("Audio"), "no");
    EXPECT_FALSE(music.mute);
    EXPECT_FALSE(sounds.mute);
    EXPECT_EQ(music_icon.picture.get(), icon_on);

    // The next visit starts from the stored switches, each icon from its own.
    t.store().set_string("Music", "yes");
    t.world().load_scene_now("main_menu");
    t.step();
    EXPECT_TRUE(GameManager1::isMusicMute);
    EXPECT_TRUE(t.named("menu_music").get<AudioSource>()->mute);
    ASSERT_TRUE(t.press("settings_btn"));
    const auto icon = [&](const char* button) { return t.named(button).transform().find("icon")->get<Image>()->picture; };
    EXPECT_EQ(icon("music_btn")->name(), "speaker_muted");
    EXPECT_EQ(icon("sound_btn")->name(), "speaker");
}

TEST_F(MainMenu, EscapeGoesBackOnePanelAtATime) {
    open_returning();
    show_levels(0);
    ASSERT_TRUE(t.press("level_1"));
    ASSERT_TRUE(t.press("weapons_next_btn"));
    // The way back starts in the shop. From the main menu Escape raises the rating panel, and the
    // next one closes it again without quitting.
    const char* const way_back[] = {"Weapon_Selection", "level_selection_panel", "mission_selection_panel",
                                    "main_menu_panel", "rate_us_panel", "main_menu_panel"};
    EXPECT_TRUE(shown("store_panel_play"));
    for (const char* panel : way_back) {
        key("Escape");
        EXPECT_TRUE(shown(panel)) << panel;
    }
    EXPECT_FALSE(shown("rate_us_panel"));
    EXPECT_FALSE(t.world().system<Device>().quit_requested);
}

TEST_F(MainMenu, TheRateQuestionIsAskedOnceAVisitAndItsAnswersAreKept) {
    // A stored -1 means not answered, 1 means yes and 0 means no. Once there is an answer the
    // question is skipped: yes leads straight to the rating panel, and no quits.
    const struct {
        int stored;
        const char* answer;  // pressed on the question, if it is shown
        bool asked;
        bool rating_shown;
        bool quits;
        int kept;
    } cases[] = {{-1, "rate_yes_btn", true, true, false, 1},
                 {-1, "rate_no_btn", true, false, true, 0},
                 {1, nullptr, false, true, false, 1},
                 {0, nullptr, false, false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.answer ? c.answer : ""));
        t.store().set_int("yes_no_rate_us", c.stored);
        t.world().system<Device>().quit_requested = false;
        // Loading the scene again starts a new visit, which matters because the question is asked
        // once in each. The quit request belongs to the device and outlives the scene, so it is
        // cleared by hand above.
        open_returning();
        ASSERT_TRUE(t.press("settings_btn"));
        ASSERT_TRUE(t.press("settings_exit_btn"));
        EXPECT_EQ(shown("want_to_rate"), c.asked);
        if (c.answer) {
            ASSERT_TRUE(t.press(c.answer));
        }
        EXPECT_EQ(shown("rate_us_panel"), c.rating_shown);
        EXPECT_EQ(t.world().system<Device>().quit_requested, c.quits);
        EXPECT_EQ(t.store().get_int("yes_no_rate_us"), c.kept);
    }
    // Asked and left unanswered, the second press of the visit quits.
    t.store().set_int("yes_no_rate_us", -1);
    t.world().system<Device>().quit_requested = false;
    open_returning();
    ASSERT_TRUE(t.press("settings_btn"));
    ASSERT_TRUE(t.press("settings_exit_btn"));
    // Escape closes the question without an answer. The menu still remembers having asked during
    // this visit, so the next press goes through.
    key("Escape");
    ASSERT_TRUE(t.press("settings_exit_btn"));
    EXPECT_TRUE(t.world().system<Device>().quit_requested);
}

TEST_F(MainMenu, TheMainMenuExitAsksForARatingUntilThePlayerHasRated) {
    open_returning();
    ASSERT_TRUE(t.press("exit_btn"));
    EXPECT_TRUE(shown("rate_us_panel"));
    EXPECT_FALSE(t.world().system<Device>().quit_requested);
    t.store().set_int("rate_us_pressed", 1);
    key("Escape");
    ASSERT_TRUE(t.press("exit_btn"));
    EXPECT_TRUE(t.world().system<Device>().quit_requested);
}

TEST_F(MainMenu, TabAndEnterReachTheButtonsOnTop) {
    open_returning();
    const menu_keys& keys = *t.named("main_menu").get<menu_keys>();
    // The first Tab gives the focus to the top button. Down and Up then move it away and back, so
    // Return opens the missions through play.
    key("Tab");
    ASSERT_NE(keys.focused(), nullptr);
    EXPECT_EQ(keys.focused()->object().name(), "play_btn");
    EXPECT_TRUE(shown("focus_frame"));
    key("Down");
    EXPECT_EQ(keys.focused()->object().name(), "settings_btn");
    key("Up");
    key("Return");
    EXPECT_TRUE(shown("mission_selection_panel"));

    // Every open level of the list can be reached; the list scrolls to the focused one.
    t.store().set_int("levels_unlocked", 30);
    key("Escape");
    ASSERT_TRUE(t.press("play_btn"));
    ASSERT_TRUE(t.press("mission_0"));
    t.step(30);
    ScrollView& list = *t.named("level_list").get<ScrollView>();
    // The list had scrolled to the newest level by itself. It is sent back to its start so that
    // moving the focus has to bring level 30 into view.
    list.set_normalized_position({0.0f, 1.0f});
    // Reaching the back button means that the focus has passed the levels without stopping at
    // level 30. Failing there keeps the loop from going round for ever.
    while (keys.focused() == nullptr || keys.focused()->object().name() != "level_30") {
        key("Tab");
        ASSERT_NE(keys.focused(), nullptr);
        ASSERT_NE(keys.focused()->object().name(), "levels_back_btn") << "level 30 was never focused";
    }
    const Rect view = list.world_rect();
    const Rect last = keys.focused()->world_rect();
    // Both rectangles are in world coordinates, and the focused button must lie wholly between the
    // left and right edges of the view.
    EXPECT_GE(last.x, view.x);
    EXPECT_LE(last.x + last.w, view.x + view.w);
    EXPECT_TRUE(shown("focus_frame"));
    key("Return");
    EXPECT_EQ(GameManager::level_no, 30);
    // Four presses lead from the weapons through levels, missions and main menu to the rating
    // panel.
    key("Escape");
    key("Escape");

    // Under the rate panel only its own buttons can be reached.
    key("Escape");
    key("Escape");
    ASSERT_TRUE(shown("rate_us_panel"));
    // Six presses over three buttons carry the focus past the last one, so a leak to the panels
    // underneath would show.
    for (int i = 0; i < 6; ++i) {
        key("Tab");
        const std::string name = keys.focused()->object().name();
        EXPECT_TRUE(name == "rate_now_btn" || name == "rate_back_btn" || name == "rate_quit_btn") << name;
    }
}

TEST_F(MainMenu, ThePlayButtonLoadsTheLevelBehindTheLoadingScreen) {
    // The scene is ready after one frame, so the wait counted below comes from the loading text
    // and not from the load.
    t.world().set_async_load_frames(1);
    open_returning();
    show_levels(0);
    ASSERT_TRUE(t.press("level_1"));
    ASSERT_TRUE(t.press("weapons_next_btn"));
    ASSERT_TRUE(t.press("store_play_btn"));
    ASSERT_TRUE(shown("loading_screen"));
    EXPECT_TRUE(shown("loading_tip_0")) << "the run's first loading screen shows the first tip";
    Text& percentage = *t.named("loading_percentage").get<Text>();
    // The load is complete at once, yet "99%" stays for 30 frames before "100%".
    int frames_at_99 = 0;
    bool saw_100 = false;
    for (int frame = 0; frame < 100 && t.world().scene_name() == "main_menu"; ++frame) {
        t.step();
        // The step may have switched scenes, and the percentage text belongs to the menu. The loop
        // must leave before reading it again.
        if (t.world().scene_name() != "main_menu") break;
        frames_at_99 += percentage.text == "99%";
        saw_100 = saw_100 || percentage.text == "100%";
        // A second press of play while it loads changes nothing.
        if (frame == 3) t.named("loading_screen").send_message("start_loading", std::string("main_menu"));
    }
    EXPECT_EQ(frames_at_99, loading_text::frames_at_99);
    EXPECT_TRUE(saw_100);
    EXPECT_EQ(t.world().scene_name(), "1");
    EXPECT_EQ(GameManager::level_no, 1);
    // The repeated start named the menu as its target. Had it been accepted, the count would be 2
    // or the wrong scene would have loaded.
    EXPECT_EQ(loading_text::started, 1);
}

TEST_F(MainMenu, TheKeysRestWhileTheLoadingScreenIsUp) {
    open_returning();
    show_levels(0);
    ASSERT_TRUE(t.press("level_1"));
    ASSERT_TRUE(t.press("weapons_next_btn"));
    ASSERT_TRUE(t.press("store_play_btn"));
    // Two presses would normally go back from the shop to the level list. With the loading screen
    // up they must change nothing.
    key("Escape");
    key("Escape");
    EXPECT_FALSE(shown("store_panel_play")) << "the shop closes as play is pressed";
    EXPECT_TRUE(shown("Weapon_Selection")) << "the panels under the screen stay as they were";
}

TEST_F(MainMenu, APopUpScalesInWithinThirtyFourFramesWhileThePauseHoldsTime) {
    open_returning();
    Object& popup = t.named("rate_us_panel_box");
    const popup_scaling& scaling = *popup.get<popup_scaling>();
    // Time is stopped before the panel is shown, so the pop-up can advance only by counting
    // frames. It is still short of full after 33 and there after 34.
    t.set_time_scale(0.0f);
    t.named("rate_us_panel").set_active(true);
    t.step(33);
    EXPECT_LT(scaling.progress(), 1.0f);
    t.step();
    EXPECT_GE(scaling.progress(), 1.0f);
    EXPECT_NEAR(popup.transform().local_scale().x, 1.0f, 0.02f);
}

}  // namespace
}  // namespace bc

namespace bc {
namespace {

// A sound-paced pop-up on its own: paced by its hit sound, and still coming in while muted.
TEST(PopupScaling, ASoundPacedPopUpFollowsItsSoundAndStillShowsWhenMuted) {
    // The sound is 22050 samples at 44100 a second, so the audible pop-up takes half a second.
    // When muted it has no sound to follow and takes a full second.
    const struct {
        bool muted;
        float seconds_to_full;
    } cases[] = {{false, 0.5f}, {true, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muted ? "muted" : "with sound");
        GameManager1::isSoundMute = c.muted;
        TestWorld t;
        popup_scaling* scaling = nullptr;
        std::vector<float> hit(22050, 0.1f);  // half a second
        t.build([&](World& w) {
            Object& popup = w.create("popup");
            // The source must not start by itself, so that the one-shot counted below can only be
            // the hit sound.
            popup.add<AudioSource>().play_on_awake = false;
            scaling = &popup.add<popup_scaling>();
            scaling->is_sound_depended = true;
            scaling->hit_sound = std::make_shared<const AudioClip>(AudioClip::from_samples("hit", hit, 44100));
        });
        EXPECT_EQ(t.named("popup").get<AudioSource>()->one_shots_started().size(), c.muted ? 0u : 1u);
        // The pop-up is checked just before and just after its expected end, at 0.9 and 1.1 of the
        // time: 0.45 and 0.55 seconds with sound.
        t.step_seconds(c.seconds_to_full * 0.9f);
        EXPECT_LT(scaling->progress(), 1.0f);
        t.step_seconds(c.seconds_to_full * 0.2f);
        EXPECT_GE(scaling->progress(), 1.0f);
    }
    GameManager1::isSoundMute = false;
}

// The battle button plays the matchmaking show over the menu and loads the mission scene in
// battle mode; a continent chosen on the panel is stored, and without a network the
// disconnection panel's home button brings the main menu back.
TEST_F(MainMenu, TheBattleButtonFindsAnOpponentAndLoadsTheMissionInBattleMode) {
    open_returning();
    // The network state is set before the press because the battle button decides by it which
    // panel to show.
    t.world().system<Device>().reachability = Reachability::NotReachable;
    ASSERT_TRUE(t.press("battle_btn"));
    t.step();
    EXPECT_TRUE(shown("battle_disconnection_panel"));
    ASSERT_TRUE(t.press("battle_home_btn"));
    t.step();
    EXPECT_FALSE(shown("battle_disconnection_panel"));
    EXPECT_TRUE(shown("main_menu_panel"));

    t.world().system<Device>().reachability = Reachability::ViaLocalAreaNetwork;
    ASSERT_TRUE(t.press("battle_btn"));
    t.step(3);
    EXPECT_TRUE(shown("battle_match_panel"));
    EXPECT_FALSE(shown("main_menu_panel"));
    EXPECT_TRUE(shown("battle_searching"));
    t.named("battle_continent").get<Dropdown>()->set_value(2);
    EXPECT_FALSE(t.store().get_string("continent").empty());
    EXPECT_EQ(t.store().get_int("current_rank"), 1);
    // The search runs over many frames, so the test waits for it to end, up to 660 steps, instead
    // of counting on an exact length. The opponent's name and icon are checked once it has.
    ASSERT_TRUE(t.step_until([&] { return !shown("battle_searching"); }, 60 * 11));
    EXPECT_FALSE(t.named("battle_opponent_name").get<Text>()->text.empty());
    ASSERT_NE(t.named("battle_opponent_icon").get<Image>()->picture, nullptr);
    ASSERT_TRUE(t.step_until([&] { return t.world().scene_name() == "1"; }, 90));
    EXPECT_EQ(game_data::Instance(t.world()).get_gameMode(), 1);
}

}  // namespace
}  // namespace bc
