/*
 * Runs the start-up scene on a test world and checks what it leaves in the settings store, how the
 * consent dialog holds it back and how it goes on to the menu. The usual path is launch, a press
 * on a consent button, then reach_menu. The store belongs to the test world and outlasts scene
 * loads, so a second launch on the same world acts as a restart of an installed game. The statics
 * ignore_country and level_no outlive even the world, so they are set before a test relies on
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/main_menu_scene.h"
#include "content/startup_scene.h"
#include "core/GameManager.h"
#include "core/game_data.h"
#include "core/preloadingscene.h"
#include "platform/input/device.h"
#include "platform/services/ad_mediation.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// A fresh install with the ad package, the start-up and the menu.
struct Install {
    // The ad service has to be set before launch, because the start-up scene looks for it while
    // loading; StartupWithoutAds shows the other path.
    Install() {
        t.world().set_service(&ads);
        register_startup_scene(t.world());
        register_main_menu_scene(t.world(), load_level_data(default_level_file()));
    }

    // The build flag goes in before the load, since the coin balance and ignore_country are
    // decided from it. When load_scene_now returns, the first-run values are already in the store,
    // so tests read them without stepping.
    void launch(bool development_build = false) {
        t.world().system<Device>().development_build = development_build;
        t.world().load_scene_now("startup");
    }

    // The limit of 1000 keeps a start-up that stays in its scene from hanging the test; the result
    // is then false.
    bool reach_menu() {
        return t.step_until([&] { return t.world().scene_name() == "main_menu"; }, 1000);
    }

    // Declared before ads, which is built from this world's store. Members are destroyed in
    // reverse order, so ads goes while the store still exists.
    TestWorld t;
    AdMediation ads{t.store()};
};

class Startup : public ::testing::Test, protected Install {
protected:
    // Install is a base class and already built here, but no scene has been loaded yet, so the
    // statics are still reset in time.
    void SetUp() override {
        preloadingscene::ignore_country = false;
        GameManager::level_no = 0;
    }
};

TEST_F(Startup, FreshInstallInAReleaseBuildWritesTheFirstRunValues) {
    launch();
    const SettingsStore& s = t.store();

    const struct {
        const char* key;
        int value;
    } ints[] = {{"level_no_1_fail_count", 1}, {"level_no_5_fail_count", 1}, {"Admob_ad_count", 1},
                {"Unity_ad_count", 1},        {"Home_ad_count", 1},         {"Reward_ad_count", 1},
                {"level_start_count", 1},     {"total_coins", 10},          {"air_strike_count", 2},
                {"medic_pack_count", 2},      {"yes_no_rate_us", -1},       {"grenade_count", 2},
                {"tut", 0},                   {"rate_us_pressed", 0}};
    for (const auto& [key, value] : ints) {
        // Presence is checked apart from the value: a row expecting 0, such as tut, could
        // otherwise pass for a key that was not written.
        EXPECT_TRUE(s.has_key(key)) << key;
        EXPECT_EQ(s.get_int(key), value) << key;
    }
    const struct {
        const char* key;
        float value;
    } floats[] = {{"fake_loading_time_factor", 6.0f}, {"level_end_total_fps", 60.0f}, {"sen_value", 0.5f},
                  {"music_value", 1.0f},              {"sound_value", 1.0f}};
    for (const auto& [key, value] : floats) {
        EXPECT_TRUE(s.has_key(key)) << key;
        EXPECT_FLOAT_EQ(s.get_float(key), value) << key;
    }
    EXPECT_TRUE(s.has_key("which_country"));
    EXPECT_EQ(s.get_string("which_country"), "");
    for (const char* key : {"stars_value1", "stars_value2", "stars_value3"}) {
        // The count comes first in this constructor: a text of 101 zero characters.
        EXPECT_EQ(s.get_string(key), std::string(101, '0')) << key;
    }
    // levels_unlocked and language_selected are written later, by the menu when it starts. The
    // fail counter for level 6 stays absent, while those for 1 and 5 exist.
    for (const char* key : {"level_no_6_fail_count", "levels_unlocked", "language_selected"}) {
        EXPECT_FALSE(s.has_key(key)) << key;
    }

    EXPECT_FALSE(s.has_key("UserConsent"));
    EXPECT_FALSE(preloadingscene::ignore_country);
    // The label already shows the balance written during this same load, so the default must be
    // stored before the label is filled.
    EXPECT_EQ(t.named("coins_value").get<Text>()->text, "10");
}

TEST_F(Startup, AFirstRunWaitsForTheConsentAnswerBeforeLoadingAnything) {
    launch();
    EXPECT_TRUE(t.named("dialog").active_in_hierarchy());
    EXPECT_FALSE(t.named("loading_panel").active_in_hierarchy());
    // The dialog has no timeout: after 600 steps without an answer the scene, the panels and the
    // ads are as they were.
    t.step(600);
    EXPECT_EQ(t.world().scene_name(), "startup");
    EXPECT_TRUE(t.named("dialog").active_in_hierarchy());
    EXPECT_FALSE(t.named("loading_panel").active_in_hierarchy());
    EXPECT_FALSE(ads.initialized());
    EXPECT_FALSE(t.store().has_key("UserConsent"));

    ASSERT_TRUE(t.press("consent_yes"));
    // active_self looks at the dialog's own flag, so hiding a parent would not be enough.
    EXPECT_FALSE(t.named("dialog").active_self());
    EXPECT_TRUE(t.named("loading_panel").active_in_hierarchy());
    EXPECT_TRUE(ads.initialized());
    ASSERT_TRUE(reach_menu());
}

TEST_F(Startup, EitherAnswerIsStoredAndTheDialogNeverComesAgain) {
    const struct {
        const char* button;
        int stored;
    } answers[] = {{"consent_no", 2}, {"consent_yes", 1}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.button);
        // Each answer needs a new world, because the consent stored by the first row would keep
        // the dialog away in the second.
        Install install;
        install.launch();
        ASSERT_TRUE(install.t.press(a.button));
        EXPECT_EQ(install.t.store().get_int("UserConsent"), a.stored);
        ASSERT_TRUE(install.reach_menu());
        for (int restart = 0; restart < 3; ++restart) {
            // Loads the start-up again from the menu with the same store, as a restart would.
            install.launch();
            EXPECT_FALSE(install.t.named("dialog").active_self());
            EXPECT_TRUE(install.t.named("loading_panel").active_in_hierarchy());
            ASSERT_TRUE(install.reach_menu());
            EXPECT_EQ(install.t.store().get_int("UserConsent"), a.stored);
        }
    }
}

TEST_F(Startup, ALeftDialogAsksAgainAtTheNextStartUntilAnswered) {
    launch();
    t.step(30);
    launch();
    EXPECT_TRUE(t.named("dialog").active_in_hierarchy());
    EXPECT_FALSE(t.store().has_key("UserConsent"));
    ASSERT_TRUE(t.press("consent_no"));
    EXPECT_FALSE(t.named("dialog").active_self());
    EXPECT_EQ(t.store().get_int("UserConsent"), 2);
    ASSERT_TRUE(reach_menu());
}

TEST_F(Startup, RateQuestionStartsAnsweredWhenTheSceneAllowsTheDirectRatePrompt) {
    t.world().scenes().add("startup_with_rate", 50, [](World& w) {
        // The flag is set after the component has been added, so the start-up code must read it
        // later than that. The rate value then starts at 1 instead of the -1 of the normal scene.
        w.create("controller").add<preloadingscene>().can_show_direct_rate_us = true;
    });
    t.world().load_scene_now("startup_with_rate");
    EXPECT_EQ(t.store().get_int("yes_no_rate_us"), 1);
}

TEST_F(Startup, TheMenuWritesItsFirstStartValuesOnceItHasStarted) {
    launch();
    ASSERT_TRUE(t.press("consent_yes"));
    // The press alone does not write it; the value appears only once the menu has loaded.
    EXPECT_FALSE(t.store().has_key("levels_unlocked"));
    ASSERT_TRUE(reach_menu());
    EXPECT_EQ(t.store().get_int("levels_unlocked"), 1);
    EXPECT_EQ(t.store().get_int("language_selected"), 1);
    EXPECT_EQ(t.named("coins_value").get<Text>()->text, "10");
}

TEST_F(Startup, ASecondLaunchKeepsEveryChangedValue) {
    launch();
    // 4 + 97 characters keep the length at the 101 of the default value.
    const std::string earned = "0312" + std::string(97, '0');
    t.store().set_int("total_coins", 57);
    t.store().set_int("yes_no_rate_us", 0);
    // Zero is a real stored value here. A start-up that tested for zero instead of a missing key
    // would put back the default of 2, and -1 for the rate question above.
    t.store().set_int("air_strike_count", 0);
    t.store().set_float("sen_value", 1.5f);
    t.store().set_string("which_country", "Pakistan");
    t.store().set_string("stars_value1", earned);
    t.store().set_int("UserConsent", 2);

    launch();
    EXPECT_EQ(t.store().get_int("total_coins"), 57);
    EXPECT_EQ(t.store().get_int("yes_no_rate_us"), 0);
    EXPECT_EQ(t.store().get_int("air_strike_count"), 0);
    EXPECT_FLOAT_EQ(t.store().get_float("sen_value"), 1.5f);
    EXPECT_EQ(t.store().get_string("which_country"), "Pakistan");
    EXPECT_EQ(t.store().get_string("stars_value1"), earned);
    EXPECT_EQ(t.store().get_int("UserConsent"), 2);
    EXPECT_EQ(t.named("coins_value").get<Text>()->text, "57");
}

TEST_F(Startup, ADevelopmentBuildStartsRichAndALaterReleaseBuildKeepsTheBalance) {
    launch(true);
    EXPECT_EQ(t.store().get_int("total_coins"), 999999);
    EXPECT_TRUE(preloadingscene::ignore_country);

    // ignore_country is worked out anew at each launch, but coins are written only when the key is
    // missing, so the balance from the first launch stays.
    launch(false);
    EXPECT_EQ(t.store().get_int("total_coins"), 999999);
    EXPECT_FALSE(preloadingscene::ignore_country);
}

// Records what the start-up asks of the release-date gate.
class date_checker_recorder : public Behaviour {
    BC_BEHAVIOUR(date_checker_recorder, Behaviour)

public:
    std::vector<std::string> calls;
    // Both methods append to one list, so the order is checked too: the year has to be set before
    // the check.
    void set_expected_year(int year) { calls.push_back("year " + std::to_string(year)); }
    void Check_For_Release() { calls.push_back("check"); }
};
// Makes the two methods reachable as messages by name.
BC_MESSAGES(date_checker_recorder, BC_HANDLER(date_checker_recorder, set_expected_year),
            BC_HANDLER(date_checker_recorder, Check_For_Release))

TEST(StartupTestingMode, CoinsCountryOverrideAndDateCheckerFollowTheBuildAndSceneValues) {
    // The release row leaves doNotAlterDateChecker false and still expects no calls: the build
    // kind alone keeps the checker untouched. In a development build doNotIncreaseCoins lowers the
    // balance from 999999 to 20.
    const struct Case {
        const char* what;
        bool development_build;
        bool doNotIncreaseCoins;
        bool doNotAlterDateChecker;
        int coins;
        std::vector<std::string> checker_calls;
    } cases[] = {
        {"release", false, true, false, 10, {}},
        {"development", true, false, false, 999999, {"year 2010", "check"}},
        {"development, fewer coins", true, true, false, 20, {"year 2010", "check"}},
        {"development, date checker left alone", true, false, true, 999999, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at the opposite of the expected value, so a start-up that left the flag alone
        // would fail in each row.
        preloadingscene::ignore_country = !c.development_build;
        TestWorld t;
        AdMediation ads(t.store());
        t.world().set_service(&ads);
        t.world().system<Device>().development_build = c.development_build;
        date_checker_recorder* checker = nullptr;
        t.build([&](World& w) {
            // The pointer is kept for the checks below; the object belongs to the world t, which
            // lives until the end of this pass.
            checker = &w.create("date_checker").add<date_checker_recorder>();
            preloadingscene& controller = w.create("controller").add<preloadingscene>();
            controller.doNotIncreaseCoins = c.doNotIncreaseCoins;
            controller.doNotAlterDateChecker = c.doNotAlterDateChecker;
            controller.date_checker = checker->object().ref();
        });
        EXPECT_EQ(t.store().get_int("total_coins"), c.coins);
        EXPECT_EQ(preloadingscene::ignore_country, c.development_build);
        EXPECT_EQ(checker->calls, c.checker_calls);
    }
}

TEST(StartupWithoutAds, TheGameStillReachesTheMenu) {
    TestWorld t;
    register_startup_scene(t.world());
    register_main_menu_scene(t.world(), load_level_data(default_level_file()));
    t.world().load_scene_now("startup");
    EXPECT_TRUE(t.logged("no ad mediation package"));
    // The value is neither of the two answers, 1 or 2, and no button is pressed: without ads the
    // start-up goes on by itself.
    EXPECT_EQ(t.store().get_int("UserConsent"), 0);
    EXPECT_TRUE(t.step_until([&] { return t.world().scene_name() == "main_menu"; }, 1000));
}

}  // namespace
}  // namespace bc
