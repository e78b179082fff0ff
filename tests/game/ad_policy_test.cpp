/*
 * Checks when interstitials, banners and the cross-promotion may appear, when ad-related buttons
 * show, and what a watched video pays. The outcome hangs on a few shared switches: the static
 * release gate, the stored "RemoveAds" and "dev_rel" values, the country and the network state.
 * The tests set these, trigger a policy call, a button or a video, and read the result from the ad
 * service and the store. The statics outlive a single test world, so the fixture resets them
 * before and after each test. An interstitial that came up has to be closed before the next check,
 * or it would be taken for a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_policy.h"
#include "ads/can_enable.h"
#include "ads/read_date.h"
#include "ads/reward_video_interface.h"
#include "core/preloadingscene.h"
#include "menus/GameManager1.h"
#include "menus/main_menu_1.h"
#include "mission_fixture.h"
#include "platform/input/device.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/calendar.h"
#include "support/test_world.h"
#include "menu_fixture.h"

namespace bc {
namespace {

using test::TestWorld;

AdNetworkSettings networks(float fill_rate) {
    AdNetworkSettings s;
    if (fill_rate >= 0.0f) s.networks = {{"admob", fill_rate}};
    s.network_banners = true;
    return s;
}

// A world with the ad package started in it and the cross-promotion hook counted; the date,
// the country and the release gate as a test sets them.
class AdPolicy : public ::testing::Test {
protected:
    explicit AdPolicy(float fill_rate = 1.0f) : ads(t.store(), networks(fill_rate)) {}

    // The service is registered before the world is built and initialized after it, so objects
    // made later by a test find it running. The hook captures this fixture and only counts its
    // calls.
    void SetUp() override {
        read_date::dev_release = false;
        preloadingscene::ignore_country = false;
        t.world().set_service(&ads);
        t.build([](World&) {});
        ads.initialize(t.world());
        ads.subscribe_custom_interstitial([this] { ++cross_promotions; });
    }
    void TearDown() override {
        read_date::dev_release = false;
        preloadingscene::ignore_country = false;
    }

    // A start of the game on that day: the gate checks as the start-up scene's does.
    read_date& start_on(const char* day) {
        // The date has to be fixed before the component is added, as callers read the gate
        // straight afterwards without stepping the world. Clearing the static imitates a new
        // process, while the store keeps its values, so a gate that was opened earlier can only
        // come back from there.
        t.world().system<Calendar>().fixed = Calendar::parse(day);
        read_date::dev_release = false;
        return t.world().create("date_checker").add<read_date>();
    }
    bool interstitial_up() const { return ads.full_screen() == AdMediation::FullScreen::interstitial; }
    // Waits out the time for which the ad can't be closed, plus a tenth of a second so that
    // rounding in the steps can't leave it just short.
    void close_interstitial() {
        t.step_seconds(ads.settings().interstitial_close_seconds + 0.1f);
        ads.close_interstitial();
    }

    // Declared before the ad service, which takes this world's store in its constructor. Members
    // are built in this order and destroyed in reverse, so the store is there for the service's
    // whole life.
    TestWorld t;
    AdMediation ads;
    int cross_promotions = 0;
};

TEST_F(AdPolicy, TheReleaseGateOpensOnTheReleaseDayAndStaysOpen) {
    // The dates catch a comparison made field by field: 2016-06-03 has a smaller day than the 28th
    // but is later, 2016-04-30 has a larger day but is earlier, and 2017-01-01 has a smaller month
    // and day but a later year.
    const struct {
        const char* day;
        bool released;
    } days[] = {{"2016-05-27", false}, {"2016-05-28", true},  {"2016-06-03", true},
                {"2016-04-30", false}, {"2015-12-31", false}, {"2017-01-01", true}};
    for (const auto& d : days) {
        TestWorld fresh;
        fresh.world().system<Calendar>().fixed = Calendar::parse(d.day);
        read_date::dev_release = false;
        read_date& gate = fresh.world().create("date_checker").add<read_date>();
        EXPECT_EQ(read_date::dev_release, d.released) << d.day;
        // The default of -1 tells a stored 0 from a value never written, so a shut gate must be
        // saved too.
        EXPECT_EQ(fresh.store().get_int("dev_rel", -1), d.released ? 1 : 0) << d.day;
        // For 2016-05-28 the left side is 20160000 + 500 + 28 = 20160528. On the right the later
        // dash is erased first, so that the earlier one is still at index 4, giving "20160528".
        EXPECT_EQ(gate.year * 10000 + gate.month * 100 + gate.date,
                  std::stoi(std::string(d.day).erase(7, 1).erase(4, 1)))
            << "today's date as three numbers";
    }

    start_on("2016-05-28");
    EXPECT_TRUE(read_date::dev_release);
    // The clock turned back, at the next start and within this one.
    start_on("2016-05-01");
    EXPECT_TRUE(read_date::dev_release);
    EXPECT_EQ(t.store().get_int("dev_rel"), 1);
}

TEST_F(AdPolicy, TheMenusInterstitialsWaitForTheReleaseAndTheMissionsDoNot) {
    start_on("2016-05-27");
    ad_policy::show_ad_with_date_checker(t.world(), {});
    EXPECT_FALSE(interstitial_up()) << "before the release date";
    // Nothing is on screen at this point, so the interstitial that follows can only come from the
    // routine without the date check.
    ad_policy::show_ad_without_date_checker(t.world(), {});
    EXPECT_TRUE(interstitial_up());
    close_interstitial();

    start_on("2016-05-28");
    ad_policy::show_ad_with_date_checker(t.world(), {});
    EXPECT_TRUE(interstitial_up());
}

TEST_F(AdPolicy, TheCountryRuleKeepsTheGateShutButNotTheMissionsInterstitials) {
    // Stored before the start, because the gate reads the country when it checks. The day chosen
    // is past the release date, so only the country can keep the gate shut.
    t.store().set_string("which_country", "Pakistan");
    read_date& gate = start_on("2016-06-01");
    EXPECT_FALSE(read_date::dev_release);
    EXPECT_EQ(t.store().get_int("dev_rel"), 0);
    ad_policy::show_ad_with_date_checker(t.world(), {});
    EXPECT_FALSE(interstitial_up());
    ad_policy::show_ad_without_date_checker(t.world(), {});
    EXPECT_TRUE(interstitial_up()) << "the mission's interstitials are still requested";
    close_interstitial();

    // Once the gate is open, the country rule still holds the date-checked routine back.
    read_date::dev_release = true;
    ad_policy::show_ad_with_date_checker(t.world(), {});
    EXPECT_FALSE(interstitial_up());

    // The development build's override lets the country through.
    preloadingscene::ignore_country = true;
    // The static was already set by hand above, so the telling result is the stored value, which
    // goes from 0 to 1 when the check passes.
    gate.Check_For_Release();
    EXPECT_TRUE(read_date::dev_release);
    EXPECT_EQ(t.store().get_int("dev_rel"), 1);
    ad_policy::show_ad_with_date_checker(t.world(), {});
    EXPECT_TRUE(interstitial_up());
}

TEST_F(AdPolicy, RemovedAdsStopBothRoutinesAndTheCrossPromotion) {
    // With the gate open and a network ready, the removed ads are the only thing left that can
    // stop these calls.
    read_date::dev_release = true;
    t.store().set_int("RemoveAds", 1);
    ad_policy::show_ad_with_date_checker(t.world(), {});
    ad_policy::show_ad_without_date_checker(t.world(), "admob");
    ad_policy::show_custom_interstitial(t.world());
    ad_policy::show_banner(t.world());
    EXPECT_EQ(ads.full_screen(), AdMediation::FullScreen::none);
    EXPECT_FALSE(ads.banner_on_screen());
    EXPECT_EQ(cross_promotions, 0);
}

class NoNetworkReady : public AdPolicy {
protected:
    NoNetworkReady() : AdPolicy(0.0f) {}
};

// Each routine falls back to the hook once when no network fills, so an online pass counts 2 and
// an offline one 0.
TEST_F(NoNetworkReady, TheCrossPromotionInterstitialStandsInWhileOnline) {
    read_date::dev_release = true;
    for (const bool online : {true, false}) {
        cross_promotions = 0;
        t.world().system<Device>().reachability = online ? Reachability::ViaCarrierNetwork : Reachability::NotReachable;
        ad_policy::show_ad_with_date_checker(t.world(), {});
        ad_policy::show_ad_without_date_checker(t.world(), "unity");
        EXPECT_EQ(cross_promotions, online ? 2 : 0);
        EXPECT_EQ(ads.full_screen(), AdMediation::FullScreen::none);
    }
    // The loop ended on its offline pass with the count at 0, so the 1 comes from this call alone,
    // made without a connection.
    ad_policy::show_custom_interstitial(t.world());
    EXPECT_EQ(cross_promotions, 1) << "asked for directly, it needs no network check";
}

// The rules behind the table: the language button shows in both of its cases, the remove button
// and the one allowed without a date show until ads are removed, and a button with no flag needs
// the release as well. A plain button that is released but has its ads removed therefore stays
// hidden.
TEST_F(AdPolicy, CanEnableHidesWhatWaitsForTheReleaseOrGoesWithTheAds) {
    const struct Case {
        bool remove_button, without_date, language, released, ads_removed, shown;
    } cases[] = {
        {true, false, false, false, false, true},  {true, false, false, false, true, false},
        {false, false, false, false, false, false}, {false, false, false, true, false, true},
        {false, true, false, false, false, true},  {false, true, false, false, true, false},
        {false, false, false, true, true, false},  {false, false, true, false, true, true},
        {false, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        read_date::dev_release = c.released;
        t.store().set_int("RemoveAds", c.ads_removed ? 1 : 0);
        Object& button = t.world().create("button");
        // Kept inactive while the flags are set, so that switching it on runs the check with the
        // final flags and not the defaults.
        button.set_active(false);
        can_enable& check = button.add<can_enable>();
        check.is_remove_button = c.remove_button;
        check.can_show_without_date = c.without_date;
        check.is_language_changer_button = c.language;
        button.set_active(true);
        EXPECT_EQ(button.active_self(), c.shown) << c.remove_button << c.without_date << c.language << c.released
                                                 << c.ads_removed;
    }
    // disable_obj checks the ads alone, the release date not.
    read_date::dev_release = false;
    t.store().set_int("RemoveAds", 0);
    Object& badge = t.world().create("badge");
    can_enable& check = badge.add<can_enable>();
    check.can_show_without_date = true;
    t.store().set_int("RemoveAds", 1);
    t.world().send_message(badge, "disable_obj");
    EXPECT_FALSE(badge.active_self());
}

// The free-coins offer: a random payment of 0 to 9 on the reward panel, only for a watched video.
TEST_F(AdPolicy, TheFreeCoinsOfferPaysARandomZeroToNineOnlyWhenWatched) {
    Object& panel = t.world().create("reward_panel");
    panel.set_active(false);
    Text& coins = t.world().create("coins", &panel).add<Text>();
    reward_video_interface& offer = t.world().create("offer").add<reward_video_interface>();
    offer.is_any_panel_to_enable = offer.random_coins_or_not = true;
    offer.panel_to_enable_for_reward = panel.ref();
    offer.coins_text = coins.ref<Text>();

    t.store().set_int("total_coins", 10);
    offer.double_coins_pressed();
    // Lets the video play for a moment before the skip button is pressed; the step after the press
    // lets the skip take effect.
    t.step_seconds(1.0f);
    ASSERT_TRUE(t.press("ad_skip_btn"));
    t.step();
    EXPECT_FALSE(panel.active_self()) << "a skipped video pays nothing";
    EXPECT_EQ(t.store().get_int("total_coins"), 10);

    offer.double_coins_pressed();
    t.step_seconds(ads.settings().rewarded_video_seconds + 0.1f);
    EXPECT_TRUE(panel.active_self());
    // The payment is random, so the text on the panel serves as the expected amount: if it reads
    // "7", the total must be 17. A draw of 0 leaves the total at 10 and is still correct.
    EXPECT_EQ(t.store().get_int("total_coins"), 10 + std::stoi(coins.text));
    // Runs for another whole video length, so that a completion reported twice would show as a
    // second payment.
    t.step_seconds(ads.settings().rewarded_video_seconds);
    EXPECT_EQ(t.store().get_int("total_coins"), 10 + std::stoi(coins.text)) << "paid once";
    offer.panel_close_button();
    EXPECT_FALSE(panel.active_self());
    EXPECT_FALSE(offer.object().active_self());

    std::set<int> paid;
    // Calls the completion handler directly, since 400 videos would take long to play. With an
    // even draw the chance of missing a given number is 0.9 to the power of 400, far below one in
    // a billion, so the full set can be expected.
    for (int i = 0; i < 400; ++i) {
        const int before = t.store().get_int("total_coins");
        offer.CompleteMethod(true, "admob");
        const int coins_paid = t.store().get_int("total_coins") - before;
        EXPECT_EQ(std::to_string(coins_paid), coins.text);
        paid.insert(coins_paid);
    }
    EXPECT_EQ(paid, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    offer.random_coins_or_not = false;
    const int before = t.store().get_int("total_coins");
    offer.CompleteMethod(true, "admob");
    offer.CompleteMethod(false, "admob");
    EXPECT_EQ(t.store().get_int("total_coins"), before + 10) << "the fixed payment, and nothing for a skipped video";
}

// The network always fills here, so a video is ready unless ads are removed. Android and iOS then
// hide the offer once they are, while Linux keeps it in both cases.
TEST_F(AdPolicy, OnPhonesTheOfferShowsExactlyWhenAVideoIsReady) {
    for (const char* platform : {"Android", "iOS", "Linux"}) {
        for (const bool removed : {false, true}) {
            t.world().system<Device>().platform = platform;
            t.store().set_int("RemoveAds", removed ? 1 : 0);
            Object& button = t.world().create("offer");
            button.set_active(false);
            button.add<reward_video_interface>();
            button.set_active(true);
            const bool phone = std::string(platform) != "Linux";
            EXPECT_EQ(button.active_self(), !phone || !removed) << platform << removed;
        }
    }
}

// The results panel's offer on a mission that earned 40 coins: 80 once watched, then 180 with the
// share bonus; nothing for a skipped video, and a second video doubles nothing more.
TEST(RewardedCoins, AWatchedVideoDoublesTheMissionsCoinsOnce) {
    mission_test::MissionScene s;
    s.build();
    s.tap_start();
    Text& shown_coins = s.t.world().create("game_end_total_coins").add<Text>();
    Object& doubled = s.t.world().create("doubled_panel");
    doubled.set_active(false);
    s.gui().game_end_total_coins = shown_coins.ref<Text>();
    s.gui().doubled_panel = doubled.ref();
    // The mission's own 40 coins and the stored total of 140 are separate counts under the same
    // name. Doubling adds 40 to both, giving 80 and 180, and the share bonus then adds 100 to
    // both, giving 180 and 280.
    s.gui().total_coins = 40;
    s.t.store().set_int("total_coins", 140);
    Object& button = s.t.world().create("double_coins_btn");
    reward_video_interface& offer = button.add<reward_video_interface>();
    offer.is_double_coins = true;

    offer.double_coins_pressed();
    EXPECT_FALSE(button.active_self()) << "the offer goes as it is taken";
    s.t.step_seconds(1.0f);
    ASSERT_TRUE(s.t.press("ad_skip_btn"));
    s.t.step();
    EXPECT_EQ(s.t.store().get_int("total_coins"), 140);
    EXPECT_EQ(s.gui().total_coins, 40);

    // Taking the offer switched the button off, so it is put back by hand for another try. The
    // skipped video must not have used up the mission's one doubling.
    button.set_active(true);
    offer.double_coins_pressed();
    s.t.step_seconds(s.ad_package.settings().rewarded_video_seconds + 0.1f);
    EXPECT_EQ(s.t.store().get_int("total_coins"), 180);
    EXPECT_EQ(s.gui().total_coins, 80);
    EXPECT_EQ(shown_coins.text, "80");
    EXPECT_TRUE(doubled.active_self());
    EXPECT_FALSE(button.active_self());

    s.gui().share_add_coins();
    EXPECT_EQ(shown_coins.text, "180");
    EXPECT_EQ(s.t.store().get_int("total_coins"), 280);

    // A second doubling would add the mission's 180 and bring the stored total to 460; it has to
    // stay at 280.
    button.set_active(true);
    offer.double_coins_pressed();
    s.t.step_seconds(s.ad_package.settings().rewarded_video_seconds + 0.1f);
    EXPECT_EQ(s.t.store().get_int("total_coins"), 280) << "one doubling a mission";
    EXPECT_EQ(s.gui().total_coins, 180);
}

// The offer's mission goes while its video plays: the video ends on its own and nothing is paid
// to a mission that is gone.
TEST(RewardedCoins, ASceneChangeDuringTheVideoPaysNothingAndBreaksNothing) {
    mission_test::MissionScene s;
    s.build();
    s.tap_start();
    // The scene has to be registered before it can be loaded by name.
    s.t.world().scenes().add("main_menu", 2, [](World& w) { w.create("menu"); });
    s.t.store().set_int("total_coins", 100);
    s.gui().total_coins = 40;
    reward_video_interface& offer = s.t.world().create("double_coins_btn").add<reward_video_interface>();
    offer.is_double_coins = true;
    offer.double_coins_pressed();
    s.t.step_seconds(1.0f);
    s.t.world().load_scene("main_menu");
    // The video had already played for a second, so a further full length takes it past its end.
    // The offer and the mission's GUI aren't touched after the scene change, as they belong to the
    // scene that was left.
    s.t.step_seconds(s.ad_package.settings().rewarded_video_seconds);
    EXPECT_EQ(s.ad_package.full_screen(), AdMediation::FullScreen::none);
    EXPECT_EQ(s.t.store().get_int("total_coins"), 100);
}

// The shipped mission with an ad always ready: Escape pauses it and the pause brings an
// interstitial, which then takes the key until it is closed; the mission stays paused under it.
class PausedUnderAnAd : public mission_test::ShippedLevelOne {
protected:
    PausedUnderAnAd() : full_ads(t.store(), networks(1.0f)) {}
    // Puts this fixture's own service into the world, so that the ads the mission asks for are the
    // ones the test reads.
    void prepare() override {
        t.world().set_service(&full_ads);
        full_ads.initialize(t.world());
    }
    // Steps once with the key down and once with it up, so each call is one complete press and the
    // next call counts as a new one.
    void escape() {
        t.input().key_down("Escape");
        t.step();
        t.input().key_up("Escape");
        t.step();
    }
    // Looks the GUI up afresh on each call. In these tests 0 is the running mission and 1 the
    // paused one.
    int mode() { return t.world().find_with_tag("ingamegui")->get<InGameGUI>()->Mode; }

    AdMediation full_ads;
};

TEST_F(PausedUnderAnAd, TheAdTakesTheBackKeyAndTheMissionStaysPaused) {
    ASSERT_TRUE(t.press("tap_to_start"));
    t.step();
    ASSERT_EQ(mode(), 0);
    escape();
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(full_ads.full_screen(), AdMediation::FullScreen::interstitial);
    EXPECT_TRUE(full_ads.banner_on_screen());
    escape();
    EXPECT_EQ(mode(), 1) << "the key went to the ad, not to resume a mission no one can see";
    // Until this wait is over the ad swallows the key without closing. The next press closes the
    // ad but must not also resume the mission; only the one after that brings the mode back to 0.
    t.step_seconds(full_ads.settings().interstitial_close_seconds);
    escape();
    EXPECT_EQ(full_ads.full_screen(), AdMediation::FullScreen::none);
    EXPECT_EQ(mode(), 1);
    escape();
    EXPECT_EQ(mode(), 0);
    EXPECT_FALSE(full_ads.banner_on_screen()) << "resuming hides the banner";
}

// The menu's moments: the settings button and both exits ask for the date-checked interstitial.
class MenuAds : public AdPolicy {
protected:
    // The base set-up comes first, because the menu opens in the world it builds and needs the ad
    // service there. The static is cleared so that a value left by another test can't change how
    // the menu opens.
    void SetUp() override {
        AdPolicy::SetUp();
        GameManager1::make_weapon_selection = false;
        test::open_menu_as_returning_player(t);
    }
    main_menu_1& menu() { return *t.named("main_menu").get<main_menu_1>(); }
};

TEST_F(MenuAds, SettingsAndExitsAskForTheDateCheckedInterstitial) {
    for (const bool released : {false, true}) {
        read_date::dev_release = released;
        ASSERT_TRUE(t.press("settings_btn"));
        EXPECT_EQ(interstitial_up(), released);
        EXPECT_TRUE(t.named("setting_menu_panel").active_self());
        // Closed after each check, as an ad left up would satisfy the next expectation by itself.
        if (released) close_interstitial();

        t.store().set_int("yes_no_rate_us", 1);
        ASSERT_TRUE(t.press("settings_exit_btn"));
        EXPECT_EQ(interstitial_up(), released) << "before the rate question";
        EXPECT_TRUE(t.named("rate_us_panel").active_self());
        if (released) close_interstitial();
        // Puts the panels back by hand to the plain main menu, where the exit button can be
        // pressed.
        t.named("rate_us_panel").set_active(false);
        t.named("setting_menu_panel").set_active(false);
        t.named("main_menu_panel").set_active(true);

        // The exit button has two paths: with 0 stored it opens the rating panel, with 1 it asks
        // for the ad and quits. Both are tried in each pass.
        t.store().set_int("rate_us_pressed", 0);
        ASSERT_TRUE(t.press("exit_btn"));
        EXPECT_FALSE(interstitial_up()) << "not rated yet: the rating panel, no ad";
        t.named("rate_us_panel").set_active(false);
        t.store().set_int("rate_us_pressed", 1);
        ASSERT_TRUE(t.press("exit_btn"));
        EXPECT_EQ(interstitial_up(), released);
        EXPECT_TRUE(t.world().system<Device>().quit_requested);
        if (released) close_interstitial();
        // Cleared so that the second pass has to raise the request again.
        t.world().system<Device>().quit_requested = false;
    }
}

TEST_F(MenuAds, TheMenusBannerHandlersAndTheNoAdsButton) {
    menu().Show_Banner();
    EXPECT_TRUE(ads.banner_on_screen());
    menu().Hide_Banner();
    EXPECT_FALSE(ads.banner_on_screen());
    EXPECT_TRUE(t.named("no_ads_btn").active_in_hierarchy());
    ads.remove_ads();
    // Switching the panel off and on makes its buttons check again now that ads are removed. It
    // has to end switched on, since under an inactive parent every button would count as hidden.
    t.named("main_menu_panel").set_active(false);
    t.named("main_menu_panel").set_active(true);
    EXPECT_FALSE(t.named("no_ads_btn").active_in_hierarchy()) << "gone once ads are removed";
    EXPECT_FALSE(t.named("free_coins_offer").active_in_hierarchy());
}

}  // namespace
}  // namespace bc
