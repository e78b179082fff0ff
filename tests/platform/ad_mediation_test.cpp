/*
 * Checks which network's ad is shown, how full-screen ads and banners open and close, when
 * callbacks come and how the settings file is read. Package builds a bare scene with an ad
 * counter, starts the ads in it and counts the calls to the custom hook. A request tries the named
 * network first, then the configured ones in order, and with none ready goes to the hook if the
 * internet is reachable. A fill rate of 0 or 1 fixes the outcome whatever the seed, and most waits
 * are measured against the 3 second countdown and the 5 second video set in networks().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/device.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/ad_screen.h"
#include "platform/ui/ui.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace bc {
namespace {

// Records what the "unity" wrapper reports to the ad counter.
class CounterLog : public Behaviour {
    BC_BEHAVIOUR(CounterLog, Behaviour)

public:
    std::vector<std::string> reports;
    void Push_Ad_Data(std::string kind) { reports.push_back(std::move(kind)); }
};
// Makes Push_Ad_Data reachable as a message by name, so that the reports from the ads end up in
// this list.
BC_MESSAGES(CounterLog, BC_HANDLER(CounterLog, Push_Ad_Data))

AdNetworkSettings networks(std::vector<AdNetwork> list, bool banners = true) {
    AdNetworkSettings s;
    s.networks = std::move(list);
    s.network_banners = banners;
    s.interstitial_close_seconds = 3.0f;
    s.rewarded_video_seconds = 5.0f;
    return s;
}

// A scene with nothing but the ad counter, the package started in it.
struct Package {
    // The world must exist before the ads, which take its store, so t is declared above ads. The
    // counter is in the scene before initialize runs. The hook captures this, so a Package has to
    // stay where it was built.
    explicit Package(AdNetworkSettings settings, std::uint64_t seed = 1234) : t(seed), ads(t.store(), std::move(settings)) {
        t.world().set_service(&ads);
        t.build([this](World& w) {
            Object& o = w.create("ads_obj");
            o.set_tag("ads_obj");
            counter = &o.add<CounterLog>();
        });
        ads.initialize(t.world());
        custom_hook = ads.subscribe_custom_interstitial([this] { ++custom_calls; });
    }

    void reachable(bool on) {
        t.world().system<Device>().reachability = on ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
    }
    bool shown(std::string_view name) { return t.named(name).active_in_hierarchy(); }

    test::TestWorld t;
    AdMediation ads;
    CounterLog* counter = nullptr;
    int custom_calls = 0;
    int custom_hook = 0;
};

TEST(AdMediation, FillRatesDecideWhatIsReadyAndTheOrderWhoShows) {
    struct Case {
        std::vector<AdNetwork> list;
        std::string named;
        AdMediation::FullScreen shown;
        std::string network;
        bool video_ready;
    };
    // Rate 0 means no ad and rate 1 means an ad every time, so each row has one possible result.
    // With admob at 0 and unity at 1, for example, the first in the order is passed over and unity
    // shows.
    const Case cases[] = {
        {{}, "", AdMediation::FullScreen::none, "", false},
        {{{"admob", 0.0f}, {"unity", 0.0f}}, "", AdMediation::FullScreen::none, "", false},
        {{{"admob", 1.0f}, {"unity", 1.0f}}, "", AdMediation::FullScreen::interstitial, "admob", true},
        {{{"admob", 0.0f}, {"unity", 1.0f}}, "", AdMediation::FullScreen::interstitial, "unity", true},
        // A named network with an ad ready shows it; one without, or one not configured, falls back.
        {{{"admob", 1.0f}, {"unity", 1.0f}}, "unity", AdMediation::FullScreen::interstitial, "unity", true},
        {{{"admob", 1.0f}, {"unity", 0.0f}}, "unity", AdMediation::FullScreen::interstitial, "admob", true},
        {{{"admob", 1.0f}}, "heyzap", AdMediation::FullScreen::interstitial, "admob", true},
        {{{"admob", 1.0f}}, "no such network", AdMediation::FullScreen::interstitial, "admob", true},
    };
    for (const Case& c : cases) {
        Package p(networks(c.list));
        // Offline, the custom hook stays silent even in the rows where no network is ready. The
        // rows with a ready network show that its ad does not depend on the connection.
        p.reachable(false);
        EXPECT_EQ(p.ads.rewarded_video_ready(), c.video_ready);
        p.ads.show_interstitial(c.named);
        p.t.step();
        EXPECT_EQ(p.ads.full_screen(), c.shown) << c.named;
        EXPECT_EQ(p.ads.full_screen_network(), c.network) << c.named;
        EXPECT_EQ(p.shown("ad_interstitial"), c.shown == AdMediation::FullScreen::interstitial);
        EXPECT_EQ(p.custom_calls, 0);
    }
}

TEST(AdMediation, NothingIsShownBeforeTheStartNorWithNoNetworksConfigured) {
    test::TestWorld t;
    AdMediation ads{t.store()};
    int hook_calls = 0;
    ads.subscribe_custom_interstitial([&] { ++hook_calls; });
    ads.show_interstitial();
    ads.show_banner();
    EXPECT_FALSE(ads.rewarded_video_ready());
    // The hook is subscribed and still not called, so a request before the start does not even
    // fall through to it.
    EXPECT_EQ(hook_calls, 0) << "a package not started shows nothing";
    EXPECT_FALSE(ads.banner_on_screen());
}

TEST(AdMediation, NoNetworkReadyGoesToTheCustomHookOnlyWithTheInternet) {
    for (const bool online : {true, false}) {
        Package p(networks({{"admob", 0.0f}}));
        p.reachable(online);
        p.ads.show_interstitial();
        p.ads.show_interstitial("admob");
        // Both requests, the one without a name and the one naming a network that has no ad, end
        // at the hook, which makes two calls.
        EXPECT_EQ(p.custom_calls, online ? 2 : 0);
        EXPECT_EQ(p.ads.full_screen(), AdMediation::FullScreen::none);
    }
    Package ready(networks({{"admob", 1.0f}}));
    ready.ads.show_interstitial();
    EXPECT_EQ(ready.custom_calls, 0) << "a ready network shows its own ad and nothing else";

    Package unsubscribed(networks({}));
    // With the hook gone, neither the fallback nor the direct request may reach the old callback.
    unsubscribed.ads.unsubscribe_custom_interstitial(unsubscribed.custom_hook);
    unsubscribed.ads.show_interstitial();
    unsubscribed.ads.show_custom_interstitial();
    EXPECT_EQ(unsubscribed.custom_calls, 0);
}

TEST(AdMediation, RemovedAdsStopEveryAdAndTheBanner) {
    Package p(networks({{"admob", 1.0f}}));
    p.ads.show_banner();
    EXPECT_TRUE(p.ads.banner_on_screen());
    p.ads.remove_ads();
    EXPECT_FALSE(p.ads.can_show_ads());
    // Checked without a step in between: the banner goes down within remove_ads and does not wait
    // for the next frame.
    EXPECT_FALSE(p.ads.banner_on_screen());
    p.ads.show_interstitial();
    p.ads.show_custom_interstitial();
    p.ads.show_banner();
    EXPECT_FALSE(p.ads.rewarded_video_ready());
    int calls = 0;
    // A completed call adds 100 and any other adds 1, so the single sum checks both the count and
    // the kind. A total of 1 means one call, not completed; two such calls would give 2.
    p.ads.show_rewarded_video([&](bool completed, const std::string&) { calls += completed ? 100 : 1; });
    p.t.step();
    EXPECT_EQ(p.ads.full_screen(), AdMediation::FullScreen::none);
    EXPECT_EQ(p.custom_calls, 0);
    EXPECT_EQ(calls, 1) << "the callback still comes once, not completed";
    EXPECT_FALSE(p.shown("ad_banner"));
}

TEST(AdMediation, CanShowAdsIsFalseExactlyWhenRemoveAdsIsNonZero) {
    for (const auto& [stored, can] : std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, false}, {-1, false}}) {
        test::TestWorld t;
        AdMediation ads{t.store()};
        // Stored after the package was created, so the value has to be read when it is asked for
        // and not kept from the start.
        t.store().set_int("RemoveAds", stored);
        EXPECT_EQ(ads.can_show_ads(), can) << stored;
    }
    test::TestWorld t;
    AdMediation ads{t.store()};
    EXPECT_TRUE(ads.can_show_ads()) << "absent";
}

TEST(AdMediation, TheCloseButtonComesAfterTheCountdownInRealTimeWhilePaused) {
    Package p(networks({{"admob", 1.0f}}));
    int closed = 0;
    p.ads.show_interstitial({}, [&] { ++closed; });
    // With the time scale at 0 the game clock stands still, so the countdown has to run on real
    // time or the ad could not be left.
    p.t.set_time_scale(0.0f);
    p.t.step();
    EXPECT_FALSE(p.shown("ad_close_btn"));
    EXPECT_EQ(p.t.named("ad_countdown").get<Text>()->text, "3");
    p.ads.close_interstitial();
    EXPECT_EQ(p.ads.full_screen(), AdMediation::FullScreen::interstitial) << "not closable during the countdown";
    p.t.step_seconds(1.5f);
    // Half of the 3 seconds is over and the 1.5 that remain are shown rounded up, so the countdown
    // reads 2.
    EXPECT_EQ(p.t.named("ad_countdown").get<Text>()->text, "2");
    // Together with the 1.5 seconds before, this makes 3.1 and passes the end of the countdown.
    p.t.step_seconds(1.6f);
    EXPECT_TRUE(p.shown("ad_close_btn"));
    EXPECT_FALSE(p.shown("ad_countdown"));
    EXPECT_EQ(p.t.world().time().now, 0.0) << "the game stayed paused";
    ASSERT_TRUE(p.t.press("ad_close_btn"));
    p.t.step();
    EXPECT_EQ(p.ads.full_screen(), AdMediation::FullScreen::none);
    EXPECT_FALSE(p.shown("ad_interstitial"));
    EXPECT_EQ(closed, 1);
}

TEST(AdMediation, TheRewardedVideoCallsBackOnceCompletedOnlyWhenWatched) {
    struct Call {
        bool completed;
        std::string network;
    };
    for (const bool skip : {false, true}) {
        Package p(networks({{"unity", 1.0f}}));
        std::vector<Call> calls;
        p.ads.show_rewarded_video([&](bool completed, const std::string& network) { calls.push_back({completed, network}); });
        p.t.step_seconds(2.0f);
        EXPECT_TRUE(p.shown("ad_rewarded_video"));
        // Two of five seconds give 0.4. The tolerance of 0.02 is a tenth of a second of video,
        // enough for a few frames more or less.
        EXPECT_NEAR(p.t.named("ad_progress").get<Image>()->fill_amount(), 0.4f, 0.02f);
        if (skip) {
            ASSERT_TRUE(p.t.press("ad_skip_btn"));
        }
        // Without the skip this brings the video to 6 seconds, past its end at 5, so it finishes
        // by itself.
        p.t.step_seconds(4.0f);
        // The video is over in both cases by now, so these two calls must not bring a second
        // callback. The wait after them is longer than a whole video, so a late one would be
        // caught too.
        p.ads.skip_rewarded_video();
        p.ads.finish_rewarded_video();
        p.t.step_seconds(6.0f);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].completed, !skip);
        EXPECT_EQ(calls[0].network, "unity");
        EXPECT_FALSE(p.shown("ad_rewarded_video"));
        // The report is made when the video is shown, so a skipped one is counted like a watched
        // one.
        EXPECT_EQ(p.counter->reports, std::vector<std::string>{"reward"});
    }
}

TEST(AdMediation, ARewardedVideoRunsOnOverASceneChangeAndCallsBackOnce) {
    Package p(networks({{"admob", 1.0f}}));
    // The new scene gets a large image of its own, so that there is something that could cover the
    // ad.
    p.t.world().scenes().add("next", 101, [](World& w) { w.create("next_scene_background").add<Image>().rect = {0, 0, 1280, 800}; });
    int calls = 0;
    bool completed = false;
    p.ads.show_rewarded_video([&](bool c, const std::string&) {
        ++calls;
        completed = c;
    });
    p.t.step_seconds(1.0f);
    p.t.world().load_scene("next");
    p.t.step(2);
    EXPECT_TRUE(p.shown("ad_rewarded_video"));
    std::vector<std::string> order;
    // The layout lists widgets from back to front, so a later place in the list means drawn on
    // top.
    for (const PlacedWidget& w : p.t.ui().layout()) order.push_back(w.widget->object().name());
    // Gives the position in the list, or the size of the list when the name is missing.
    const auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("next_scene_background"), at("ad_skip_btn")) << "the ad stays over the new scene";
    // Rules out a missing button, whose position would be the size of the list and would pass the
    // check above.
    EXPECT_LT(at("ad_skip_btn"), static_cast<long>(order.size()));
    // One second before the scene change and five after it outlast the 5 second video, so it ran
    // on and did not start again.
    p.t.step_seconds(5.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(completed);
}

TEST(AdMediation, TheBackKeyClosesAClosableInterstitialAndSkipsAVideo) {
    Package p(networks({{"admob", 1.0f}}));
    const auto escape = [&] {
        p.t.input().key_down("Escape");
        p.t.step();
        p.t.input().key_up("Escape");
        p.t.step();
    };
    p.ads.show_interstitial();
    // Pressed at the start of the countdown, where the key must be refused just as a direct call
    // to close is.
    escape();
    EXPECT_EQ(p.ads.full_screen(), AdMediation::FullScreen::interstitial) << "not during the countdown";
    EXPECT_TRUE(AdMediation::full_screen_up(p.t.world()));
    p.t.step_seconds(3.0f);
    escape();
    EXPECT_EQ(p.ads.full_screen(), AdMediation::FullScreen::none);
    EXPECT_FALSE(AdMediation::full_screen_up(p.t.world()));

    std::vector<bool> calls;
    p.ads.show_rewarded_video([&](bool completed, const std::string&) { calls.push_back(completed); });
    // A video has no countdown to wait for, so the key ends it at once, and the callback reports
    // it as not completed.
    escape();
    EXPECT_EQ(calls, std::vector<bool>{false});
}

TEST(AdMediation, BannersShowOnlyWhenTheConfigurationAllowsThem) {
    for (const bool allowed : {true, false}) {
        Package p(networks({{"facebook", 1.0f}}, allowed));
        p.ads.show_banner();
        p.t.step();
        EXPECT_EQ(p.ads.banner_on_screen(), allowed);
        EXPECT_EQ(p.shown("ad_banner"), allowed);
        if (allowed) {
            const Rect r = p.t.named("ad_banner").get<Image>()->world_rect();
            // The banner starts at least one design width left of the screen and ends at least one
            // to the right of it, so a window wider than the design is still covered from edge to
            // edge.
            EXPECT_LE(r.x, -Ui::design_width) << "as wide as a window of any shape";
            EXPECT_GE(r.x + r.w, 2.0f * Ui::design_width);
            EXPECT_EQ(r.y + r.h, Ui::design_height) << "along the bottom";
            EXPECT_EQ(p.t.named("ad_banner").get<Image>()->anchor.y, 1.0f) << "kept to the window's bottom edge";
        }
        // Also run when no banner was allowed, which shows that hiding without one on screen does
        // no harm.
        p.ads.hide_banners();
        p.t.step();
        EXPECT_FALSE(p.ads.banner_on_screen());
        EXPECT_FALSE(p.shown("ad_banner"));
    }
}

TEST(AdMediation, TheUnityWrapperReportsEachAdJustBeforeShowingIt) {
    Package p(networks({{"unity", 1.0f}, {"admob", 1.0f}}));
    p.ads.show_interstitial();
    EXPECT_EQ(p.counter->reports, std::vector<std::string>{"unity"});
    // Waits past the 3 second countdown, since an earlier close would be refused and the first ad
    // would still be up when the second is asked for.
    p.t.step_seconds(3.5f);
    p.ads.close_interstitial();
    p.ads.show_interstitial("admob");
    EXPECT_EQ(p.counter->reports.size(), 1u) << "other networks report nothing";
}

TEST(AdMediation, ReadinessIsDrawnFromTheFillRateWithTheGameGenerator) {
    int shown = 0;
    constexpr int runs = 200;
    for (int seed = 0; seed < runs; ++seed) {
        // The seeds run from 0 to 199, so the same 200 draws are made on every run and the result
        // does not vary.
        Package p(networks({{"chartboost", 0.5f}}), static_cast<std::uint64_t>(seed));
        p.reachable(false);
        p.ads.show_interstitial();
        if (p.ads.full_screen() == AdMediation::FullScreen::interstitial) ++shown;
    }
    // At a rate of one half about 100 of the 200 packages should have an ad. The limits of 50 and
    // 150 are wide enough for chance, but catch a rate that is ignored or draws that all come out
    // alike.
    EXPECT_GT(shown, runs / 4);
    EXPECT_LT(shown, runs * 3 / 4);
}

TEST(AdNetworks, TheFileIsReadWithClearErrors) {
    test::TempDir dir;
    const auto file = dir.path() / "ad_networks.json";
    EXPECT_TRUE(load_ad_networks(file).networks.empty()) << "an absent file configures no network";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the file is loaded. Opening it this way also drops the text of the case before.
    const auto write = [&](const std::string& text) { std::ofstream(file) << text; };
    write(R"({"networks": [{"name": "admob", "fill_rate": 0.25}, {"name": "unity", "fill_rate": 1}],
              "network_banners": true, "interstitial_close_seconds": 4, "rewarded_video_seconds": 6})");
    const AdNetworkSettings s = load_ad_networks(file);
    ASSERT_EQ(s.networks.size(), 2u);
    // The networks keep the order of the file, which matters because that order decides who shows
    // first.
    EXPECT_EQ(s.networks[1].name, "unity");
    EXPECT_FLOAT_EQ(s.networks[0].fill_rate, 0.25f);
    EXPECT_TRUE(s.network_banners);
    EXPECT_FLOAT_EQ(s.interstitial_close_seconds, 4.0f);
    EXPECT_FLOAT_EQ(s.rewarded_video_seconds, 6.0f);
    // Each pair holds the text of a file and a part of the message it must lead to. Entries are
    // counted from 0, so a name given twice is reported at the second place, as networks[1].
    const std::pair<const char*, const char*> bad[] = {
        {"{", "not valid JSON"},
        {"[]", "must hold one object"},
        {R"({"networks": {}})", "networks must be a list"},
        {R"({"networks": [{"fill_rate": 1}]})", "networks[0].name is missing"},
        {R"({"networks": [{"name": "acme", "fill_rate": 1}]})", "networks[0].name \"acme\" is not one of"},
        {R"({"networks": [{"name": "admob", "fill_rate": 1.5}]})", "networks[0].fill_rate must be from 0 to 1"},
        {R"({"networks": [{"name": "admob", "fill_rate": "x"}]})", "networks[0].fill_rate must be a number"},
        {R"({"networks": [{"name": "admob", "fill_rate": 1}, {"name": "admob", "fill_rate": 1}]})",
         "networks[1].name \"admob\" is given twice"},
        {R"({"network_banners": 1})", "network_banners must be true or false"},
        {R"({"rewarded_video_seconds": 0})", "rewarded_video_seconds must be from"},
    };
    for (const auto& [text, problem] : bad) {
        write(text);
        try {
            load_ad_networks(file);
            // Reached only if the bad text was accepted. The failure is recorded and the loop goes
            // on to the remaining texts.
            ADD_FAILURE() << text;
        } catch (const AdNetworksError& e) {
            // The message has to name the file as well as the problem, so that whoever edits the
            // settings knows where to look.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace bc
