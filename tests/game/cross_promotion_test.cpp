/*
 * Tests the cross-promotion banner, interstitial, icon and new-games placements together with the
 * ad mediation and the banner coordinator. The main fixture builds the menu's placements over a
 * catalogue that the tests fill by hand, then shows ads through the mediation or the coordinator
 * and reads the result from the objects, the random draws and the log of opened links.
 * Connectivity, removed ads and the network's banners have to be chosen before the scene is built.
 * The last tests run the same placements in the shipped mission, where pausing, Escape and the
 * interstitial meet.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/BannerManager.h"
#include "ads/Custom_Interstitial.h"
#include "ads/Get_Data_From_Server.h"
#include "ads/Top_new_games.h"
#include "ads/check.h"
#include "ads/custom_banner_timer.h"
#include "ads/native_icon_ad.h"
#include "content/cross_promotion_config.h"
#include "content/cross_promotion_panels.h"
#include "core/game_starter.h"
#include "menus/links.h"
#include "platform/input/device.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/link_service.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "mission_fixture.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

const std::string own_link = "https://play.google.com/store/apps/details?id=com.brindlecrest.sniper";

std::string store_link(const std::string& package) { return "https://play.google.com/store/apps/details?id=" + package; }

// Each call makes a separate picture, so comparing pointers is enough to tell which download is
// being shown.
std::shared_ptr<Picture> downloaded_picture(const std::string& name) {
    return std::make_shared<Picture>(2, 2, Picture::Pixels(16, 200), name);
}

// Stands in for the ad counter on the catalogue object.
class AdCounter : public Behaviour {
    BC_BEHAVIOUR(AdCounter, Behaviour)

public:
    std::vector<std::string> kinds;
    void Push_Ad_Data(const std::string& kind) { kinds.push_back(kind); }
};
BC_MESSAGES(AdCounter, BC_HANDLER(AdCounter, Push_Ad_Data))

// A network that always has a banner, or none at all.
AdNetworkSettings network_banners(bool any) {
    AdNetworkSettings settings;
    if (any) settings.networks.push_back({"admob", 1.0f});
    settings.network_banners = any;
    return settings;
}

// The menu's placements over a catalogue whose downloads the tests fill in by hand, with the
// mediation package and the link opener the program hands in.
class CrossPromotion : public ::testing::Test {
protected:
    // These counters are static and would carry over from one test to the next, so they are
    // cleared on both sides of each test.
    void SetUp() override { Get_Data_From_Server::inst_counter = Get_Data_From_Server::inst_random_no = 0; }
    void TearDown() override { Get_Data_From_Server::inst_counter = Get_Data_From_Server::inst_random_no = 0; }

    void build(bool with_network_banner = false, bool reachable = true, bool development = false) {
        // Made here and not in the fixture's set-up because the network settings differ by test. A
        // test that needs a stored value, such as removed ads, writes it to the store before
        // calling build.
        ads = std::make_unique<AdMediation>(t.store(), network_banners(with_network_banner));
        t.world().set_service(ads.get());
        t.world().set_service(&opener);
        Device& device = t.world().system<Device>();
        // Set before the scene is built, so that the placements find the connection and build type
        // in place when they start.
        device.reachability = reachable ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
        device.development_build = development;
        ads->initialize(t.world());
        t.build([&](World& w) {
            Object& ads_obj = w.create("ads_obj");
            ads_obj.set_tag("ads_obj");
            catalogue = &ads_obj.add<Get_Data_From_Server>();
            counter = &ads_obj.add<AdCounter>();
            Object& main_panel = w.create("main_menu_panel");
            add_menu_icon_placements(w, main_panel, config);
            add_cross_promotion_banner(w, main_panel, config);
            add_cross_promotion_interstitial(w, config);
        });
        inst = t.world().find_first<Custom_Interstitial>();
        banner = t.world().find_first<custom_banner_timer>();
        // The catalogue makes its lists when it starts.
        t.step();
    }

    // The catalogue as the downloads leave it: interstitial games 1..4 and icon games 1..5.
    void fill_catalogue(const std::vector<std::string>& inst_packages, const std::vector<std::string>& icon_packages) {
        // Slot 0 stays blank and the games start at 1, which is why the lists are one longer than
        // the input. Three packages give four slots, with the third package in slot 3.
        catalogue->inst_links.assign(inst_packages.size() + 1, "");
        catalogue->Inst_images.assign(inst_packages.size() + 1, nullptr);
        for (std::size_t i = 0; i < inst_packages.size(); ++i) {
            catalogue->inst_links[i + 1] = store_link(inst_packages[i]);
            catalogue->Inst_images[i + 1] = downloaded_picture("inst " + inst_packages[i]);
        }
        catalogue->native_links.assign(icon_packages.size() + 1, "");
        catalogue->native_names.assign(icon_packages.size() + 1, "");
        catalogue->native_images.assign(icon_packages.size() + 1, nullptr);
        for (std::size_t i = 0; i < icon_packages.size(); ++i) {
            catalogue->native_links[i + 1] = store_link(icon_packages[i]);
            catalogue->native_names[i + 1] = "Game " + icon_packages[i];
            catalogue->native_images[i + 1] = downloaded_picture("icon " + icon_packages[i]);
        }
    }

    Image& picture() { return *inst->inst_bg; }
    bool interstitial_shown() { return picture().object().active_in_hierarchy(); }
    bool banner_shown() { return t.named("custom_banner").active_in_hierarchy(); }
    // Links are checked through the log line written for an opened link, so nothing depends on a
    // browser.
    bool opened(const std::string& url) { return t.log().contains("open link: " + url); }

    TestWorld t;
    CrossPromotionConfig config = load_cross_promotion(default_cross_promotion_file());
    // Takes its log from the world, so it has to be declared after `t`.
    LinkService opener{t.world().log()};
    std::unique_ptr<AdMediation> ads;
    AdCounter* counter = nullptr;
    Get_Data_From_Server* catalogue = nullptr;
    Custom_Interstitial* inst = nullptr;
    custom_banner_timer* banner = nullptr;
};

// The presets' pictures are painted once for the run: the next scene's placements show the same
// pictures, not new ones to paint again.
TEST_F(CrossPromotion, EveryScenesPlacementsShareThePresetPictures) {
    build();
    // The vectors hold shared pointers, so the comparisons at the end ask for the very same
    // picture objects, not for pictures that look alike. The first world is still alive while the
    // second one is built.
    const std::vector<std::shared_ptr<Picture>> first_inst = inst->inst_images;
    const std::vector<std::shared_ptr<Picture>> first_icons = banner->game_images;
    TestWorld next;
    next.build([&](World& w) {
        Object& panel = w.create("main_menu_panel");
        add_cross_promotion_banner(w, panel, config);
        add_cross_promotion_interstitial(w, config);
    });
    EXPECT_EQ(next.world().find_first<Custom_Interstitial>()->inst_images, first_inst);
    EXPECT_EQ(next.world().find_first<custom_banner_timer>()->game_images, first_icons);
}

TEST_F(CrossPromotion, BeforeAnyPictureCameTheInterstitialShowsItsOwnFirstPreset) {
    build();
    EXPECT_FALSE(interstitial_shown());
    const std::shared_ptr<Picture> preset = inst->inst_images[0];
    ASSERT_NE(preset, nullptr);

    ads->show_custom_interstitial();
    EXPECT_TRUE(interstitial_shown());
    EXPECT_TRUE(Custom_Interstitial::custom_ins_started);
    // No download has raised the counter, so the choice falls on slot 0, which the downloaded
    // lists leave blank but the presets fill.
    EXPECT_EQ(inst->random_number_for_links, 0);
    EXPECT_EQ(picture().picture, preset);
    EXPECT_TRUE(t.named("inst_timer").active_in_hierarchy()) << "the countdown over the close button";
    EXPECT_EQ(counter->kinds, (std::vector<std::string>{"home"})) << "counted as the game's own ad";

    t.press("inst_install_btn");
    EXPECT_TRUE(opened(config.preset_games[0].link));
    EXPECT_FALSE(interstitial_shown());
    EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
}

TEST_F(CrossPromotion, TheInterstitialTakesOverTheLastDownloadedGameButNeverTheGameItself) {
    build();
    fill_catalogue({"com.other.one", "com.brindlecrest.sniper", "com.other.three"}, {});
    // The counter selects the slot to show. Slots 1 and 3 hold other games and replace the
    // preset's picture and link; slot 2 holds this game's own package, so the preset there has to
    // remain although a downloaded picture is available.
    const struct {
        int counter;
        bool taken;
    } cases[] = {{1, true}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        Get_Data_From_Server::inst_counter = c.counter;
        // Both are copied before the show, because showing may overwrite the slot with the
        // downloaded game.
        const std::shared_ptr<Picture> preset = inst->inst_images[static_cast<std::size_t>(c.counter)];
        const std::string preset_link = inst->links[static_cast<std::size_t>(c.counter)];
        ads->show_custom_interstitial();
        EXPECT_EQ(inst->random_number_for_links, c.counter);
        if (c.taken) {
            EXPECT_EQ(picture().picture, catalogue->Inst_images[static_cast<std::size_t>(c.counter)]) << c.counter;
            EXPECT_EQ(inst->links[static_cast<std::size_t>(c.counter)], catalogue->inst_links[static_cast<std::size_t>(c.counter)]);
        } else {
            EXPECT_EQ(picture().picture, preset) << "the game's own page stays out";
            EXPECT_EQ(inst->links[static_cast<std::size_t>(c.counter)], preset_link);
        }
        // Outlasts the five-second countdown that covers the close button, so the press can reach
        // it.
        t.step_seconds(5.1f);
        t.press("inst_close_btn");
        EXPECT_FALSE(interstitial_shown());
    }
    EXPECT_FALSE(t.logged("open link: " + own_link));
}

TEST_F(CrossPromotion, WithEveryPictureInAnyOfTheFirstFourIsShown) {
    build();
    fill_catalogue({"com.a", "com.b", "com.c", "com.d"}, {});
    // With the counter at 5 the slot is drawn at random from 1 to 4 instead of being the counter
    // itself.
    Get_Data_From_Server::inst_counter = 5;
    // Indexed directly by slot number, so slot 0 and slot 5 exist but stay at zero. In 200 shows
    // an even draw gives about 50 for each of the four slots; asking for more than 20 leaves wide
    // room for chance.
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 200; ++i) {
        ads->show_custom_interstitial();
        ASSERT_GE(inst->random_number_for_links, 1);
        ASSERT_LE(inst->random_number_for_links, 4);
        ++seen[static_cast<std::size_t>(inst->random_number_for_links)];
        // Closes through the method and not the button, which would mean waiting out the countdown
        // in each of the 200 rounds.
        inst->UI_Close_btn();
    }
    for (int n = 1; n <= 4; ++n) EXPECT_GT(seen[static_cast<std::size_t>(n)], 20) << n;
}

TEST_F(CrossPromotion, ItsCountdownCoversTheCloseButtonForFiveSecondsOfRealTimeEvenWhilePaused) {
    build();
    t.set_time_scale(0.0f);
    ads->show_custom_interstitial();
    // A point 40 units inside the button's rectangle, worked out once. Both taps land on the same
    // spot, so the different outcome comes from the countdown that lies over it the first time and
    // is gone the second.
    const Vec2 close = t.ui().to_screen(t.named("inst_close_btn").get<Button>()->world_rect().position() + Vec2(40.0f));
    t.step_seconds(4.7f);
    EXPECT_TRUE(t.named("inst_timer").active_in_hierarchy());
    t.tap(close);
    EXPECT_TRUE(interstitial_shown()) << "the countdown takes the tap";
    t.step_seconds(0.3f);
    EXPECT_FALSE(t.named("inst_timer").active_in_hierarchy());
    t.tap(close);
    EXPECT_FALSE(interstitial_shown());
}

TEST_F(CrossPromotion, LeavingTheSceneWithTheInterstitialUpLeavesNoneMarkedOnScreen) {
    build();
    ads->show_custom_interstitial();
    ASSERT_TRUE(Custom_Interstitial::custom_ins_started);
    // The flag is static while the interstitial belongs to the scene, so unloading the scene has
    // to clear it. The empty scene has no interstitial of its own that could set the flag again.
    t.world().scenes().add("next", 101, [](World&) {});
    t.world().load_scene_now("next");
    EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
    ads->show_custom_interstitial();
    EXPECT_FALSE(Custom_Interstitial::custom_ins_started) << "its hook went with it";
}

TEST_F(CrossPromotion, AStoreLinkOfTheGameItselfIsNeverOpened) {
    build();
    // Fills all six slots with the same link, so the outcome does not depend on which game the
    // banner has drawn.
    banner->games_links.assign(6, own_link);
    t.press("banner_install_btn");
    EXPECT_FALSE(opened(own_link));
    EXPECT_TRUE(t.logged("not opening the game's own store page"));
}

TEST_F(CrossPromotion, ThePrivacyButtonOpensTheAdNetworksPageAndCloses) {
    build();
    ads->show_custom_interstitial();
    t.press("inst_privacy_btn");
    EXPECT_TRUE(opened(config.privacy_page));
    EXPECT_FALSE(interstitial_shown());
}

TEST_F(CrossPromotion, WithAdsRemovedTheInterstitialClosesItselfAndTheBannerNeverStarts) {
    // Written before build, so the placements already find ads removed when they start.
    t.store().set_int("RemoveAds", 1);
    build();
    EXPECT_FALSE(banner_shown());
    BannerManager::instance(t.world()).Show_Banner();
    t.step_seconds(4.0f);
    EXPECT_FALSE(banner_shown());

    Object& root = inst->object();
    // Puts the interstitial into a state it would not reach by itself: the picture is switched on
    // while the root is off. Turning the root on again then runs its enabling code with something
    // to close.
    root.set_active(false);
    picture().object().set_active(true);
    root.set_active(true);
    EXPECT_FALSE(interstitial_shown()) << "enabled with ads removed, it closes itself";
    inst->Show_Custom_Interstitial();
    EXPECT_FALSE(interstitial_shown());
}

TEST_F(CrossPromotion, TheBannerRotatesAGameEveryThreeSecondsWithoutTheGamesOwn) {
    build();
    fill_catalogue({}, {"com.a", "com.b", "com.brindlecrest.sniper", "com.d", "com.e"});
    // A fresh banner takes over the catalogue's icons when first enabled.
    Object& fresh = t.world().create("later_banner");
    custom_banner_timer& later = fresh.add<custom_banner_timer>();
    // Five icon games plus the blank slot 0. The third game is this one, so slot 3 keeps an empty
    // link, while slot 4 shows that the games after it keep their numbers.
    EXPECT_EQ(later.games_links.size(), 6u);
    EXPECT_EQ(later.games_links[3], "") << "the game's own link is never taken over";
    EXPECT_EQ(later.games_links[4], store_link("com.d"));
    EXPECT_EQ(later.game_names[4], "Game com.d");

    EXPECT_TRUE(banner_shown());
    // Each 3 s the banner and the menu's icon placement draw a game each: the same one here.
    const Text& name = *banner->game_name;
    t.step_seconds(0.5f);
    // Two equal values for each change, so it does not matter which placement draws first. Feeding
    // starts half a second in, away from the moment of a change.
    t.world().random().feed({2, 2, 4, 4});
    const std::string first = name.text;
    t.step_seconds(2.0f);
    EXPECT_EQ(name.text, first) << "held until 3 s have passed";
    // The waits add up to 3.1 s here, 6.1 s after the next one and 9.1 s after the paused one, so
    // each check falls just after a change.
    t.step_seconds(0.6f);
    EXPECT_EQ(banner->rand, 2);
    EXPECT_EQ(name.text, banner->game_names[2]);
    EXPECT_EQ(banner->icon->picture, banner->game_images[2]);
    t.step_seconds(3.0f);
    EXPECT_EQ(name.text, banner->game_names[4]);
    // Shown over a paused mission, it rotates there too.
    t.set_time_scale(0.0f);
    t.world().random().feed({1, 1});
    t.step_seconds(3.0f);
    EXPECT_EQ(name.text, banner->game_names[1]);

    // The link has to belong to the game now on display, so it is looked up by the last number
    // drawn.
    t.press("banner_install_btn");
    EXPECT_TRUE(opened(banner->games_links[static_cast<std::size_t>(banner->rand)]));
}

TEST_F(CrossPromotion, ANetworkBannerTakesOverAtOnceAndShowBannerLeavesItAlone) {
    build(true);
    EXPECT_TRUE(banner_shown()) << "the cross-promotion banner fills the place at first";
    BannerManager& manager = BannerManager::instance(t.world());
    manager.Show_Banner();
    EXPECT_TRUE(ads->banner_on_screen());
    // No step is run between the show and this check, so the hiding has to happen within the call
    // and not on a later frame.
    EXPECT_FALSE(banner_shown()) << "hidden in the same frame the network banner came";

    // Asking again while a network banner is up must not bring the cross-promotion banner back.
    // The ten steps leave time for a late change to show itself.
    manager.Show_Banner();
    t.step(10);
    EXPECT_FALSE(banner_shown());
    EXPECT_TRUE(ads->banner_on_screen());

    manager.Hide_Banner();
    // Hiding takes the network banner away without letting the cross-promotion one fill the place
    // again.
    EXPECT_FALSE(ads->banner_on_screen());
    EXPECT_FALSE(banner_shown());
}

TEST_F(CrossPromotion, WithoutANetworkBannerTheCrossPromotionBannerComesAndGoesWithTheCoordinator) {
    build(false);
    BannerManager& manager = BannerManager::instance(t.world());
    manager.Hide_Banner();
    EXPECT_FALSE(banner_shown());
    manager.Show_Banner();
    t.step(5);
    EXPECT_TRUE(banner_shown());

    // The interstitial hides the banner and its close shows it again.
    ads->show_custom_interstitial();
    EXPECT_FALSE(banner_shown());
    t.step_seconds(5.1f);
    t.press("inst_close_btn");
    EXPECT_TRUE(banner_shown());

    // A hidden placement is driven by nobody.
    banner->object().set_active(false);
    manager.Show_Banner();
    // Disabling the placement takes its handler off the static list, so showing a banner finds
    // nobody to call. A handler left behind would switch the hidden placement on again.
    EXPECT_EQ(BannerManager::On_Show_Custom_Banner.size(), 0u);
    EXPECT_FALSE(banner_shown());
}

TEST_F(CrossPromotion, TheBannerManagerIsOneObjectKeptAcrossScenes) {
    build();
    BannerManager& manager = BannerManager::instance(t.world());
    // Compares addresses: a second request must return the existing manager and not make another.
    EXPECT_EQ(&BannerManager::instance(t.world()), &manager);
    EXPECT_EQ(manager.object().name(), "Banner Manager");
    EXPECT_TRUE(manager.object().survives_scene_loads());
}

TEST_F(CrossPromotion, TheIconPlacementRotatesAndItsPrivacyButtonSlidesOutOnTheInfoButton) {
    build();
    native_icon_ad& icon = *t.world().find_first<native_icon_ad>();
    const Text& name = *icon.game_name;
    EXPECT_FALSE(name.text.empty());
    t.step_seconds(0.5f);
    // Works as in the banner test: the values come in equal pairs because the banner draws at the
    // same moments as the icon, so the order of the two does not matter.
    t.world().random().feed({3, 3, 5, 5});
    t.step_seconds(2.6f);
    EXPECT_EQ(name.text, icon.game_names[3]);
    t.step_seconds(3.0f);
    EXPECT_EQ(name.text, icon.game_names[5]);
    EXPECT_EQ(icon.rand, 5);
    t.press("native_icon_btn");
    EXPECT_TRUE(opened(icon.games_links[static_cast<std::size_t>(icon.rand)]));

    Button& sponsored = *t.named("sponsored_btn").get<Button>();
    // A copy of the resting position, taken before the slide moves the button, to measure the way
    // out and the way back against.
    const Rect tucked = sponsored.rect;
    // Works out the point anew on each call, since the button moves, and is true only if the
    // button itself is the topmost element there. Being active is not enough: tucked in, it is
    // covered by the icon.
    const auto on_top = [&] { return t.ui().hit_test(t.ui().to_screen(sponsored.world_rect().position() + Vec2(20.0f))) == &sponsored; };
    EXPECT_FALSE(on_top()) << "tucked under the icon";
    t.press("native_i_btn");
    t.step_seconds(1.0f);
    EXPECT_FLOAT_EQ(sponsored.rect.y, tucked.y - 108.0f) << "slid out";
    EXPECT_TRUE(on_top());
    t.press("sponsored_btn");
    EXPECT_TRUE(opened(config.privacy_page));
    t.press("native_i_btn");
    t.step_seconds(1.0f);
    EXPECT_EQ(sponsored.rect, tucked);
}

TEST_F(CrossPromotion, TheAnimatorIsTurnedBackOnOnceNoInterstitialIsUp) {
    build();
    Animator& slide = *t.named("sponsored_btn").get<Animator>();
    ads->show_custom_interstitial();
    // Switched off by hand to stand for an animator that was left disabled. It must stay off for
    // three frames under the open interstitial and come back on within one step of the close.
    slide.set_enabled(false);
    t.step(3);
    EXPECT_FALSE(slide.enabled()) << "left off while the interstitial is up";
    inst->UI_Close_btn();
    t.step();
    EXPECT_TRUE(slide.enabled());
}

TEST_F(CrossPromotion, NewGamesOpensARandomCatalogueGameOrThePublishersPage) {
    // Set before build, so the address is in place when the scene starts.
    links::more_games_link1 = "https://play.google.com/store/apps/developer?id=Brindlecrest+Games";
    build();
    Top_new_games& new_games = *t.world().find_first<Top_new_games>();
    t.press("new_games_btn");
    EXPECT_TRUE(opened(links::more_games_link1)) << "no catalogue yet";

    // Slot 0 is blank as in the other lists, which leaves slot 1 as the one game to draw and makes
    // the random choice predictable. Here that game is this one, so the publisher's page opens a
    // second time, making two with the press above.
    catalogue->top_new_games_links = {"", own_link};
    new_games.open_top_new_game();
    EXPECT_EQ(t.log().count("open link: " + links::more_games_link1), 2) << "never the game's own page";
    EXPECT_FALSE(opened(own_link));

    catalogue->top_new_games_links = {"", store_link("com.other")};
    new_games.open_top_new_game();
    EXPECT_TRUE(opened(store_link("com.other")));
}

TEST_F(CrossPromotion, WithoutInternetThePlacementsHide) {
    // No network banner, no connection and no development build. The placements have to hide
    // themselves at the start, and the explicit shows further down must not bring them back.
    build(false, false, false);
    EXPECT_FALSE(t.named("native_icon_ad").active_self());
    EXPECT_FALSE(t.named("new_games_btn").active_self());
    EXPECT_FALSE(banner_shown());
    BannerManager::instance(t.world()).Show_Banner();
    EXPECT_FALSE(banner_shown());
    ads->show_custom_interstitial();
    EXPECT_FALSE(interstitial_shown());
}

TEST_F(CrossPromotion, InADevelopmentBuildThePlacementsShowWithoutInternet) {
    // The same lack of a connection as in the test above; the development flag alone makes the
    // difference.
    build(false, false, true);
    EXPECT_TRUE(t.named("native_icon_ad").active_self());
    EXPECT_TRUE(t.named("new_games_btn").active_self());
    EXPECT_TRUE(banner_shown());
    ads->show_custom_interstitial();
    EXPECT_TRUE(interstitial_shown());
}

// The shipped mission with no ad network: its banner and interstitial are the cross-promotion's.
class MissionCrossPromotion : public mission_test::ShippedLevelOne {
protected:
    // Initialises the mediation without registering a network's interstitial or banner, so
    // requests for either fall through to the cross-promotion.
    void prepare() override { ads.initialize(t.world()); }
    bool shown(const char* name) { return t.named(name).active_in_hierarchy(); }
};

TEST_F(MissionCrossPromotion, TheBannerGoesWhenPlayStartsAndThePauseBringsItAndTheInterstitial) {
    EXPECT_TRUE(shown("custom_banner")) << "over the start panel";
    ASSERT_TRUE(t.press("tap_to_start"));
    t.step();
    // Starting play hides the banner, and the pause below first brings the interstitial. The
    // banner has to wait for that to close before it returns, so it is checked at each of these
    // stages.
    EXPECT_FALSE(shown("custom_banner")) << "not over the mission in play";

    ASSERT_TRUE(t.press("pause_btn"));
    t.step();
    EXPECT_TRUE(shown("inst_bg")) << "no network has an interstitial: the cross-promotion one stands in";
    EXPECT_FALSE(shown("custom_banner")) << "not beside the interstitial";
    // The mission is paused here, so the wait works only because the countdown runs on real time.
    t.step_seconds(5.1f);
    ASSERT_TRUE(t.press("inst_close_btn"));
    EXPECT_TRUE(shown("custom_banner")) << "the banner comes back over the pause panel";
    ASSERT_TRUE(t.press("resume_btn"));
    t.step();
    EXPECT_FALSE(shown("custom_banner"));
}

TEST_F(MissionCrossPromotion, EscapeUnderTheCrossPromotionInterstitialLeavesThePausedMissionPausedUntilItCloses) {
    ASSERT_TRUE(t.press("tap_to_start"));
    t.step();
    ASSERT_TRUE(t.press("pause_btn"));
    t.step();
    ASSERT_TRUE(shown("inst_bg"));
    // The key reaches a paused mission that would normally resume on it. Resuming now would let
    // the game run on behind the interstitial, so both the panel and the time scale of 0 are
    // checked.
    t.press_key("Escape");
    t.step();
    EXPECT_TRUE(shown("pause_panel")) << "the mission stays paused under the interstitial";
    EXPECT_EQ(t.world().time().scale, 0.0f);
    EXPECT_TRUE(shown("inst_bg"));

    t.step_seconds(5.1f);
    ASSERT_TRUE(t.press("inst_close_btn"));
    // The same key, pressed after the close, does resume, which shows that it was the interstitial
    // that held it back before.
    t.press_key("Escape");
    t.step();
    EXPECT_FALSE(shown("pause_panel")) << "once it is closed, Escape resumes";
}

class SecondMissionStart : public MissionCrossPromotion {
protected:
    void prepare() override {
        // The base has to run first: it initialises the mediation through which the opening
        // interstitial is shown.
        MissionCrossPromotion::prepare();
        game_starter::toggle = true;
    }
};

TEST_F(SecondMissionStart, OpensWithTheCrossPromotionInterstitial) {
    // Nothing is pressed beforehand, so the interstitial has to come from the mission's start with
    // the toggle set, and it keeps the banner away that would otherwise lie over the start panel.
    EXPECT_TRUE(shown("inst_bg"));
    EXPECT_TRUE(Custom_Interstitial::custom_ins_started);
    EXPECT_FALSE(shown("custom_banner"));
}

}  // namespace
}  // namespace bc
