/*
 * Checks which analytics events the game records and what happens to the stored counters behind
 * them. A test puts an AnalyticsService into a world, builds a scene with the catalogue object,
 * lets a component start or sends it a message, then reads the event log back from the data
 * directory. The catalogue supplies the account code that opens every expected event name, as in
 * bc_Level_Start. A counter holds the number the next report will carry, so a report sends the
 * stored value and then raises it by one. The level comes from GameManager::level_no, a static
 * that outlives each test's world and so has to be set before the scene runs. The last fixture
 * repeats the checks in the shipped mission scene.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/Ads_Count_Analytics.h"
#include "analytics/Level_Fail_Analytics.h"
#include "analytics/level_Start_analytics.h"
#include "analytics/level_complete_analytics.h"
#include "ads/Get_Data_From_Server.h"
#include "content/shop_panels.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/game_data.h"
#include "mission_fixture.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/analytics_event_log.h"
#include "platform/services/analytics_service.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// An event reduced to what the tests compare. Equality covers the name and the whole parameter
// map, so an extra or missing parameter fails a test just as a wrong value does.
struct Sent {
    std::string name;
    std::map<std::string, int> parameters;
    bool operator==(const Sent&) const = default;
};

// GoogleTest finds this overload through the namespace of Sent and uses it in failure messages,
// which then read like "bc_Level_Start level_number=1" instead of a dump of bytes.
void PrintTo(const Sent& sent, std::ostream* out) {
    *out << sent.name;
    for (const auto& [key, value] : sent.parameters) *out << ' ' << key << '=' << value;
}

// What the analytics service recorded in the data directory.
std::vector<Sent> recorded(const std::filesystem::path& data_dir) {
    // Events keep the order the log gives them, so comparing two of these lists checks the order
    // and the number of events as well as their content.
    std::vector<Sent> sent;
    for (const LoggedEvent& logged : read_event_log(event_log_file_in(data_dir)).events) {
        sent.push_back({logged.event.name, logged.event.parameters});
    }
    return sent;
}

// The catalogue object as the start-up scene makes it, with no servers to download from, for a
// build whose account has the code `account_code` (none when empty).
Object& add_catalogue(World& world, const std::string& account_code = "bc") {
    Object& catalogue = add_ads_obj(world);
    Get_Data_From_Server& downloader = *catalogue.get<Get_Data_From_Server>();
    // Clearing the list first leaves the test's own account as the only possible entry, at index
    // 0. With an empty code the list stays empty and index 0 has no entry, which is the state the
    // tests of unnamed events need.
    downloader.accounts.clear();
    if (!account_code.empty()) downloader.accounts.push_back({"test_account", account_code, account_type::local_account});
    downloader.account_is = 0;
    return catalogue;
}

// The counters as the start-up scene writes them on a fresh install.
void fresh_install(SettingsStore& store) {
    // Counters begin at 1 because they hold the number of the next report, not the number of
    // reports made. Only levels 1 to 5 get a failure counter.
    for (int level = 1; level <= 5; ++level) store.set_int("level_no_" + std::to_string(level) + "_fail_count", 1);
    for (const char* key : {"Admob_ad_count", "Unity_ad_count", "Home_ad_count", "Reward_ad_count",
                            "level_start_count"}) {
        store.set_int(key, 1);
    }
}

class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        // The mission statics carry over from whichever test ran before, so they are reset before
        // anything is built. Mode 0 is the one in which level starts are reported; a test that
        // needs another mode sets it afterwards.
        mission_test::reset_mission_statics(1);
        t.world().set_service(&analytics);
        fresh_install(t.store());
        game_data::Instance(t.world()).set_gameMode(0);
    }

    // A scene with the component on an object that is shown at once (as the mission scene's
    // level-start component) or later (as the result displays), stepped until it has run.
    template <class Component>
    void run_component(bool with_catalogue = true, const std::string& account_code = "bc") {
        // The component is added while its object is hidden, so showing the object is what sets it
        // off. A test may call this several times on the same store, and counters carry over from
        // one call to the next.
        t.build([&](World& w) {
            if (with_catalogue) add_catalogue(w, account_code);
            Object& display = w.create("display");
            display.set_active(false);
            display.add<Component>();
            display.set_active(true);
        });
        t.step(2);
    }

    std::vector<Sent> sent() { return recorded(t.data_dir()); }

    // The world is declared before the service because the service is built from the world's data
    // directory and log. Members are destroyed in reverse order, so the service also goes before
    // the world does.
    TestWorld t;
    AnalyticsService analytics{t.data_dir(), t.world().log()};
};

// A start is reported only when the level equals the stored counter. Level 3 with a counter of 2
// is therefore silent and leaves the counter at 2, so that level 2 can still be reported later.
TEST_F(Analytics, EachLevelsFirstStartIsReportedOnceAndInOrder) {
    const struct Case {
        const char* what;
        int level;
        int next_to_report;
        std::optional<int> reported;
        int next_after;
        int level_after;
    } cases[] = {
        {"first start of level 1 on a fresh install", 1, 1, 1, 2, 1},
        {"replay of level 1", 1, 2, std::nullopt, 2, 1},
        {"jump ahead to level 3", 3, 2, std::nullopt, 2, 3},
        {"level 0 counts as level 1", 0, 1, 1, 2, 1},
        {"a negative level number is raised by one only", -1, 1, std::nullopt, 1, 0},
        {"first start of level 2", 2, 2, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own world and data directory, so neither events nor counters leak from
        // one row into the next. The fixture's own world is not used here.
        TestWorld fresh;
        AnalyticsService service(fresh.data_dir(), fresh.world().log());
        fresh.world().set_service(&service);
        game_data::Instance(fresh.world()).set_gameMode(0);
        fresh.store().set_int("level_start_count", c.next_to_report);
        GameManager::level_no = c.level;
        fresh.build([](World& w) {
            add_catalogue(w);
            w.create("game_starter").add<level_Start_analytics>();
        });
        fresh.step(2);
        std::vector<Sent> expected;
        // A row without a reported level leaves the expected list empty, and the comparison below
        // then demands that nothing at all was recorded.
        if (c.reported) expected.push_back({"bc_Level_Start", {{"level_number", *c.reported}}});
        EXPECT_EQ(recorded(fresh.data_dir()), expected);
        EXPECT_EQ(fresh.store().get_int("level_start_count"), c.next_after);
        EXPECT_EQ(GameManager::level_no, c.level_after);
    }
}

TEST_F(Analytics, AnEventThatCannotBeNamedIsNotSentAndLeavesItsCounter) {
    GameManager::level_no = 0;
    run_component<level_Start_analytics>(false);
    EXPECT_EQ(GameManager::level_no, 1) << "the level number is mended all the same";
    // The level is 1 by now, which is within the numbered range, so only the missing catalogue can
    // hold this failure event back.
    run_component<Level_Fail_Analytics>(false);
    run_component<level_Start_analytics>(true, "");  // a catalogue without an account code
    run_component<Level_Fail_Analytics>(true, "");
    EXPECT_EQ(sent(), std::vector<Sent>{});
    // Both counters must still be 1: a number spent on an event that was never sent would leave a
    // gap in the reports.
    EXPECT_EQ(t.store().get_int("level_start_count"), 1);
    EXPECT_EQ(t.store().get_int("level_no_1_fail_count"), 1);
}

TEST_F(Analytics, ABattleIsNoLevelStart) {
    // Level 0 with a counter of 1 would be reported in mode 0, as the table of level starts shows,
    // so the game mode alone keeps this start silent. The level must also stay 0, which shows that
    // its correction is skipped too.
    game_data::Instance(t.world()).set_gameMode(1);
    GameManager::level_no = 0;  // as the battle's set-up leaves it
    run_component<level_Start_analytics>();
    EXPECT_EQ(sent(), std::vector<Sent>{});
    EXPECT_EQ(t.store().get_int("level_start_count"), 1);
    EXPECT_EQ(GameManager::level_no, 0);
}

// The stored number is sent and then raised: level 2 with 3 stored reports 3 and leaves 4. Levels
// 6 and 30 lie past the range. Level 0 is silent as well, since a failure, unlike a level start,
// does not raise it to 1 first.
TEST_F(Analytics, FailuresOfTheFirstFiveLevelsAreNumbered) {
    const struct Case {
        int level;
        int stored;
        std::optional<int> reported;
    } cases[] = {{2, 3, 3}, {5, 1, 1}, {1, 1, 1}, {6, 1, std::nullopt}, {30, 1, std::nullopt}, {0, 1, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TestWorld fresh;
        AnalyticsService service(fresh.data_dir(), fresh.world().log());
        fresh.world().set_service(&service);
        const std::string key = "level_no_" + std::to_string(c.level) + "_fail_count";
        // The key is written for levels outside the range too, so the later check can tell an
        // untouched counter from a missing one.
        fresh.store().set_int(key, c.stored);
        GameManager::level_no = c.level;
        fresh.build([](World& w) {
            add_catalogue(w);
            Object& panel = w.create("level_fail_panel");
            panel.set_active(false);
            panel.add<Level_Fail_Analytics>();
        });
        fresh.step();
        // Without this check, an event sent as soon as the scene is built would pass for one
        // caused by showing the panel.
        EXPECT_EQ(recorded(fresh.data_dir()), std::vector<Sent>{}) << "nothing before the display shows";
        fresh.named("level_fail_panel").set_active(true);
        fresh.step(2);
        std::vector<Sent> expected;
        if (c.reported) {
            expected.push_back({"bc_Level_no_" + std::to_string(c.level), {{"_Fail_count_is", *c.reported}}});
        }
        EXPECT_EQ(recorded(fresh.data_dir()), expected);
        EXPECT_EQ(fresh.store().get_int(key), c.reported ? c.stored + 1 : c.stored);
        // Shown again (back from the shop), the display reports nothing more.
        fresh.named("level_fail_panel").set_active(false);
        fresh.step();
        fresh.named("level_fail_panel").set_active(true);
        fresh.step(2);
        EXPECT_EQ(recorded(fresh.data_dir()).size(), expected.size());
    }
}

TEST_F(Analytics, EveryAdShownIsCountedByItsKind) {
    // Starting at 5 shows that the stored value is what gets sent: the two unity ads report 5 and
    // 6 and leave 7, while the other kinds go from 1 to 2.
    t.store().set_int("Unity_ad_count", 5);
    t.build([](World& w) { add_catalogue(w); });
    t.step();  // the catalogue applies the build's account as it starts
    Object& catalogue = *t.world().find_with_tag("ads_obj");
    // Eight messages give five events. Kinds are matched exactly, so "Unity" with a capital is as
    // unknown as "facebook" or the empty string, and none of the three moves a counter.
    for (const char* kind : {"unity", "reward", "home", "admob", "unity", "facebook", "Unity", ""}) {
        t.world().send_message(catalogue, "Push_Ad_Data"_msg, std::string(kind), true);
    }
    EXPECT_EQ(sent(), (std::vector<Sent>{{"bc_For_Unity", {{"_Ad_count", 5}}},
                                         {"bc_For_Reward", {{"_Ad_count", 1}}},
                                         {"bc_For_Home", {{"_Ad_count", 1}}},
                                         {"bc_For_Admob", {{"_Ad_count", 1}}},
                                         {"bc_For_Unity", {{"_Ad_count", 6}}}}));
    const std::map<std::string, int> counters{
        {"Unity_ad_count", 7}, {"Reward_ad_count", 2}, {"Home_ad_count", 2}, {"Admob_ad_count", 2}};
    for (const auto& [key, value] : counters) EXPECT_EQ(t.store().get_int(key), value) << key;
    EXPECT_TRUE(t.logged("Ads_Count_Analytics: unknown ad kind 'facebook' is not counted"));
    // An unknown kind must be turned down by the counter itself. This warning would mean that no
    // component had taken the message at all.
    EXPECT_FALSE(t.logged("SendMessage Push_Ad_Data has no receiver!"));
}

// The mediation package's unity wrapper reports each of its ads before showing it.
TEST_F(Analytics, TheUnityNetworksAdsReachTheCounter) {
    AdNetworkSettings settings;
    settings.networks = {{"unity", 1.0f}};
    AdMediation ads(t.store(), settings);
    t.world().set_service(&ads);
    t.build([](World& w) { add_catalogue(w); });
    t.step();
    ads.initialize(t.world());
    ads.show_interstitial("unity");
    // The wait runs half a second past the interstitial's closing time before the ad is closed,
    // and only then is the rewarded video asked for.
    t.step_seconds(settings.interstitial_close_seconds + 0.5f);
    ads.close_interstitial();
    t.step();
    ads.show_rewarded_video([](bool, const std::string&) {});
    t.step();
    // Both ads come from the unity network, yet the rewarded video is counted as a reward and not
    // as a second unity ad, so each of the two counters goes from 1 to 2.
    EXPECT_EQ(sent(), (std::vector<Sent>{{"bc_For_Unity", {{"_Ad_count", 1}}}, {"bc_For_Reward", {{"_Ad_count", 1}}}}));
    EXPECT_EQ(t.store().get_int("Unity_ad_count"), 2);
    EXPECT_EQ(t.store().get_int("Reward_ad_count"), 2);
}

TEST_F(Analytics, AnAdWithoutAnAccountCodeIsNotCounted) {
    t.build([](World& w) { add_catalogue(w, ""); });
    t.step();
    // The kind is a known one and the message reaches the catalogue, so the missing account code
    // is the only reason for the silence. The counter keeps its 1 for the first ad that can be
    // named.
    t.world().send_message(*t.world().find_with_tag("ads_obj"), "Push_Ad_Data"_msg, std::string("unity"), true);
    EXPECT_EQ(sent(), std::vector<Sent>{});
    EXPECT_EQ(t.store().get_int("Unity_ad_count"), 1);
}

// The level is compared with the number unlocked before the win, because a first win has already
// raised the stored number. Winning level 3 finds 4 in the store, but 3 is not below the earlier
// 3, so it is reported. With 4 unlocked before, the same level 3 is a replay and stays silent.
// When no win was noted, the stored number is used instead.
TEST_F(Analytics, ACompletionIsReportedForTheNewestOpenLevelOrBeyond) {
    const struct Case {
        const char* what;
        int level;
        std::optional<int> unlocked_before_win;  // what the mission rules saw; none without a win
        int unlocked_now;
        bool reported;
    } cases[] = {
        {"first win of the newest level", 3, 3, 4, true},
        {"a win beyond the newest level", 7, 3, 4, true},
        {"replay of an older level", 2, 3, 3, false},
        {"replay of the level just before the newest", 3, 4, 4, false},
        {"shown without a win of the rules, at the newest level", 4, std::nullopt, 4, true},
        {"shown without a win of the rules, below it", 3, std::nullopt, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld fresh;
        AnalyticsService service(fresh.data_dir(), fresh.world().log());
        fresh.world().set_service(&service);
        fresh.store().set_int("levels_unlocked", c.unlocked_now);
        GameManager::level_no = c.level;
        fresh.build([&](World& w) {
            add_catalogue(w);
            Object& rules = w.create("rules");
            rules.set_tag("ingamegui");
            // This value stands in the rules component on the object tagged ingamegui, while the
            // number after the win goes into the store. Both must be set before the panel is
            // shown, since showing it triggers the report.
            rules.add<InGameGUI>().levels_unlocked_before_win = c.unlocked_before_win;
            Object& panel = w.create("level_success_panel");
            panel.set_active(false);
            panel.add<level_complete_analytics>();
        });
        fresh.named("level_success_panel").set_active(true);
        fresh.step(2);
        std::vector<Sent> expected;
        if (c.reported) expected.push_back({"bc_Level_Complete", {{"level_number", c.level}}});
        EXPECT_EQ(recorded(fresh.data_dir()), expected);
    }
}

// The shipped mission scene with the catalogue object of the start-up scene, on a fresh install.
class AnalyticsInMission : public mission_test::ShippedLevelOne {
protected:
    // The service, counters and catalogue are put in place here because the level start is
    // expected in the log before the test's first action.
    void prepare() override {
        t.world().set_service(&analytics);
        fresh_install(t.store());
        t.store().set_int("levels_unlocked", 1);
        add_catalogue(t.world());
    }

    InGameGUI& gui() { return *t.world().find_with_tag("ingamegui")->get<InGameGUI>(); }
    std::vector<Sent> sent() { return recorded(t.data_dir()); }

    AnalyticsService analytics{t.data_dir(), t.world().log()};
};

TEST_F(AnalyticsInMission, TheFirstStartAndTheFirstWinOfLevelOneAreReported) {
    EXPECT_EQ(sent(), (std::vector<Sent>{{"bc_Level_Start", {{"level_number", 1}}}}));
    ASSERT_TRUE(t.press("tap_to_start"));
    t.step(3);
    // Adding the whole required score at once wins the level without firing a shot. The seconds
    // that follow leave time for the success panel to appear, and its showing sends the
    // completion.
    gui().add_score(gui().total_score_req);
    t.step_seconds(3.0f);
    ASSERT_TRUE(t.named("level_success_panel").active_in_hierarchy());
    EXPECT_EQ(sent(), (std::vector<Sent>{{"bc_Level_Start", {{"level_number", 1}}},
                                         {"bc_Level_Complete", {{"level_number", 1}}}}));
    EXPECT_EQ(t.store().get_int("level_start_count"), 2);
    // The store already says 2 when the test ends, yet the completion of level 1 was reported.
    // That works only if the mission rules noted the earlier number before raising it.
    EXPECT_EQ(t.store().get_int("levels_unlocked"), 2);
}

TEST_F(AnalyticsInMission, ALossOfLevelOneIsReportedWithItsNumber) {
    ASSERT_TRUE(t.press("tap_to_start"));
    t.step(3);
    t.world().find_with_tag("ingamegui")->get<GameManager>()->game_lost_called();
    t.step_seconds(3.0f);
    ASSERT_TRUE(t.named("level_fail_panel").active_in_hierarchy());
    EXPECT_EQ(sent(), (std::vector<Sent>{{"bc_Level_Start", {{"level_number", 1}}},
                                         {"bc_Level_no_1", {{"_Fail_count_is", 1}}}}));
    // The event carried the 1 from the fresh install, and the store now holds 2 for the next loss
    // of this level.
    EXPECT_EQ(t.store().get_int("level_no_1_fail_count"), 2);
}

}  // namespace
}  // namespace bc
