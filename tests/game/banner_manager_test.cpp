/*
 * Checks how the banner manager chooses between a network banner and the game's own
 * cross-promotion banner, and how the hook list behind that choice behaves. The fixture sets up an
 * ad package with or without a banner network and records the show and hide hooks in one list, so
 * a test can read their order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/BannerManager.h"
#include "platform/services/ad_mediation.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// The coordinator over a package whose one network always has a banner, or that has none,
// with the cross-promotion banner's two hooks recorded.
class Banners : public ::testing::Test {
protected:
    void build(bool network_banner) {
        AdNetworkSettings settings;
        // A weight of 1 on a single network leaves the package no other choice. Without it, the
        // package runs but has no banner to offer.
        if (network_banner) settings.networks.push_back({"admob", 1.0f});
        settings.network_banners = network_banner;
        ads = std::make_unique<AdMediation>(t.store(), settings);
        t.world().set_service(ads.get());
        t.build([](World&) {});
        ads->initialize(t.world());
        show_hook = BannerManager::On_Show_Custom_Banner.subscribe([this] { calls.push_back("show"); });
        hide_hook = BannerManager::On_Hide_Custom_Banner.subscribe([this] { calls.push_back("hide"); });
    }
    void TearDown() override {
        // The hook lists are static and the hooks capture this fixture, so they must be dropped
        // before it is destroyed, or the next test's call would run them on a dead object.
        BannerManager::On_Show_Custom_Banner.unsubscribe(show_hook);
        BannerManager::On_Hide_Custom_Banner.unsubscribe(hide_hook);
    }

    TestWorld t;
    std::unique_ptr<AdMediation> ads;
    std::vector<std::string> calls;
    int show_hook = 0;
    int hide_hook = 0;
};

TEST_F(Banners, ANetworkBannerTakesOverInTheSameCallAndShowBannerThenDoesNothing) {
    build(true);
    BannerManager& manager = BannerManager::instance(t.world());
    manager.Show_Banner();
    EXPECT_TRUE(ads->banner_on_screen());
    // The game's own banner goes up first and is hidden again within the same call, before any
    // step, because the network banner is ready at once.
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide"}));

    manager.Show_Banner();
    t.step(10);
    EXPECT_EQ(calls.size(), 2u) << "nothing more while the network banner stays";

    manager.Hide_Banner();
    EXPECT_FALSE(ads->banner_on_screen());
    EXPECT_EQ(calls.back(), "hide");
}

TEST_F(Banners, WithoutANetworkBannerTheCrossPromotionBannerStaysUntilHidden) {
    build(false);
    BannerManager& manager = BannerManager::instance(t.world());
    manager.Show_Banner();
    t.step(30);
    // Thirty steps without a network banner must neither hide the banner nor show it again.
    EXPECT_EQ(calls, (std::vector<std::string>{"show"}));
    EXPECT_FALSE(ads->banner_on_screen());

    manager.Hide_Banner();
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide"}));
    t.step(30);
    EXPECT_EQ(calls.size(), 2u) << "hidden, nothing waits for a network banner any more";
}

TEST_F(Banners, OneManagerOnAPersistentObjectAndANewOneForAnotherWorld) {
    build(false);
    BannerManager& manager = BannerManager::instance(t.world());
    EXPECT_EQ(&BannerManager::instance(t.world()), &manager);
    EXPECT_EQ(manager.object().name(), "Banner Manager");
    EXPECT_TRUE(manager.object().survives_scene_loads());

    TestWorld other;
    other.build([](World&) {});
    BannerManager& others = BannerManager::instance(other.world());
    EXPECT_EQ(&others.world(), &other.world());
    others.Show_Banner();
    EXPECT_EQ(calls, (std::vector<std::string>{"show"})) << "without a package the hooks still run";
}

TEST(HookListTest, AHookDroppedByAnEarlierOneIsNotCalledAndOneAddedWaitsForTheNextCall) {
    HookList hooks;
    std::vector<int> called;
    // The first hook captures this variable by reference, since the second hook's number is known
    // only after it has subscribed.
    int second = 0;
    hooks.subscribe([&] {
        called.push_back(1);
        hooks.unsubscribe(second);
        hooks.subscribe([&] { called.push_back(3); });
    });
    second = hooks.subscribe([&] { called.push_back(2); });
    hooks.call();
    EXPECT_EQ(called, (std::vector<int>{1}));
    // The first hook and the one it added remain, while the dropped one is gone. The new hook has
    // not run yet, so 3 is missing from the list above.
    EXPECT_EQ(hooks.size(), 2u);
}

}  // namespace
}  // namespace bc
