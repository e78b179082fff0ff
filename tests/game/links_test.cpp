/*
 * Follows the game's outgoing links from the shipped configuration file to the opener that would
 * hand them to the device. The links component picks store addresses by store and platform and
 * puts them in static fields, which the rating, exit and more-games buttons then open. The tests
 * give the world a headless opener and read its log to see which address was opened or refused.
 * The later fixture does the same over the whole menu scene, and the last test damages the
 * configuration file one field at a time to check the loader's errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "content/hud_pictures.h"
#include "content/store_links_config.h"
#include "core/preloadingscene.h"
#include "menus/GameManager1.h"
#include "menus/Language_Changer_Manager.h"
#include "menus/Share.h"
#include "menus/links.h"
#include "menus/open_adv_games.h"
#include "menus/rate_us_check.h"
#include "platform/input/device.h"
#include "platform/services/link_service.h"
#include "platform/services/localization.h"
#include "platform/services/right_to_left.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "menu_fixture.h"

namespace bc {
namespace {

using test::TestWorld;

const StoreLinksConfig& shipped() {
    // The file is parsed on the first call and kept for the rest of the run, so the references
    // that tests take to it stay valid.
    static const StoreLinksConfig config = load_store_links(default_store_links_file());
    return config;
}

// A world with the link opener in its headless form, which logs what it opens.
class LinkWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // These addresses are static and outlive a test's world, so they are reset here to keep
        // one test's values from satisfying the next.
        links::rate_us_link = links::more_games_link = links::more_games_link1 = links::privacy_link = "";
        t.world().set_service(&opener);
    }
    void fill(game_for store, const char* platform) {
        // The platform is set before the component is built, because the callers read the chosen
        // addresses straight after this call, without a step in between.
        t.world().system<Device>().platform = platform;
        t.build([store](World& w) {
            links& l = w.create("links").add<links>();
            const StoreLinksConfig& c = shipped();
            l.plate_form = store;
            l.android_app_link = c.android_app_link;
            l.android_more_games = c.android_more_games;
            l.amazon_app_link = c.amazon_app_link;
            l.amazon_more_games = c.amazon_more_games;
            l.ios_rate_app = c.ios_rate_app;
            l.ios_more_app = c.ios_more_app;
            l.ios_app_address = c.ios_app_address;
            l.publisher_page = c.publisher_page;
            l.store_schemes = c.store_schemes;
        });
    }
    bool opened(const std::string& url) { return t.logged("open link: " + url); }

    TestWorld t;
    // The opener is built from the world's log, so it must be declared after the world. Members
    // are destroyed in reverse order, which also ends the opener before the log it writes to.
    LinkService opener{t.world().log()};
};

TEST_F(LinkWorld, TheStoreAddressesFollowTheStoreAndTheDevice) {
    const StoreLinksConfig& c = shipped();
    const std::string ios_rate = c.ios_app_address + c.ios_rate_app;
    const std::string ios_more = c.ios_app_address + c.ios_more_app;
    // The last row keeps the Amazon store but runs on iOS, where the device wins over the store.
    // On an Android device, Amazon differs from Android in taking the publisher's page as its
    // second more-games address.
    const struct {
        game_for store;
        const char* platform;
        std::string rate, more, more1;
    } cases[] = {
        {game_for::android, "Android", c.android_app_link, c.android_more_games, c.android_more_games},
        {game_for::amazon, "Android", c.amazon_app_link, c.amazon_more_games, c.publisher_page},
        {game_for::amazon, "iOS", ios_rate, ios_more, ios_more},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.platform);
        // Cleared on each round so that the value checked below must come from this round's
        // component and not from the one before.
        links::more_games_link1 = "";
        fill(k.store, k.platform);
        EXPECT_EQ(links::rate_us_link, k.rate);
        EXPECT_EQ(links::more_games_link, k.more);
        EXPECT_EQ(links::more_games_link1, k.more1);
    }
    // Every shipped address passes the opener, the Amazon store's scheme included.
    for (const std::string& url : {c.android_app_link, c.android_more_games, c.amazon_app_link, c.amazon_more_games,
                                   ios_rate, c.publisher_page, c.privacy_page}) {
        EXPECT_TRUE(opener.acceptable(url)) << url;
    }
}

TEST_F(LinkWorld, TheRateButtonBecomesMoreGamesOnceThePlayerDeclined) {
    fill(game_for::android, "Linux");
    const std::shared_ptr<Picture> picture = make_lock_picture(8);
    Object& button = t.world().create("rate_btn");
    button.set_active(false);
    Button& b = button.add<Button>();
    b.rect = {0, 0, 300, 80};
    // A binding to a handler that does not exist stands in for whatever the scene had set. The
    // single binding found later shows that the component replaced it instead of adding a second
    // one.
    b.bind(button, "no_such_handler");
    Text& label = t.world().create("caption", &button).add<Text>("Rate", 30);
    Image& icon = t.world().create("icon", &button).add<Image>();
    rate_us_check& check = button.add<rate_us_check>();
    check.text = label.ref<Text>();
    check.icon = icon.ref<Image>();
    check.more_Games = picture;
    button.set_active(true);
    t.step();

    EXPECT_EQ(label.text, "RATE US");
    ASSERT_EQ(b.bindings().size(), 1u);
    ASSERT_TRUE(t.press(button));
    EXPECT_TRUE(opened(links::rate_us_link));

    // The stored 0 is the player's no. The component is then asked to look again by hand, since
    // the button is already active.
    t.store().set_int("yes_no_rate_us", 0);
    check.Do_Rate_Us_Things();
    EXPECT_EQ(label.text, "MORE GAMES");
    EXPECT_EQ(icon.picture, picture);
    ASSERT_TRUE(t.press(button));
    EXPECT_TRUE(opened(links::more_games_link));

    // The label's term follows the localization package's language.
    Localization& terms = t.world().system<Localization>();
    // The term is the two letters lam and alef, and the expected U+FEFB is the one ligature they
    // form. The check therefore fails if the letters are merely reversed and not joined.
    terms.terms["MORE GAMES"] = {{5, "\u0644\u0627"}};
    terms.right_to_left_languages = {5};
    terms.language = 5;
    check.Do_Rate_Us_Things();
    EXPECT_EQ(label.text, "\uFEFB");
}

TEST_F(LinkWorld, StorePagesByPackageIdOpenWhereAStoreExists) {
    const StoreLinksConfig& c = shipped();
    const struct {
        const char* platform;
        std::string expected;
    } cases[] = {{"Linux", c.android_details_address + "com.example.game"},
                 {"Android", c.android_details_address + "com.example.game"},
                 {"iOS", c.ios_app_address + "com.example.game"},
                 {"Web", ""}};
    for (const auto& k : cases) {
        // Linux and Android expect the same address, so a line left from the round before would
        // let the second one pass, and would make the Web round fail.
        t.world().log().clear();
        t.world().system<Device>().platform = k.platform;
        t.build([&](World& w) {
            open_adv_games& g = w.create("games").add<open_adv_games>();
            g.android_details_address = c.android_details_address;
            g.ios_app_address = c.ios_app_address;
        });
        // Where the platform has no store page, the call must leave no opening in the log at all,
        // not even of a partial address.
        t.named("games").get<open_adv_games>()->open_link("com.example.game");
        if (k.expected.empty()) {
            EXPECT_FALSE(t.logged("open link")) << k.platform;
        } else {
            EXPECT_TRUE(opened(k.expected)) << k.platform;
        }
    }
}

// The menu scene as a returning player opens it, with the link opener in its headless form.
class MenuLinks : public LinkWorld {
protected:
    void SetUp() override {
        // The base set-up goes first so that the opener is in place when the menu comes up. The
        // two static flags are reset before the scene loads because they decide which panel it
        // opens on.
        LinkWorld::SetUp();
        GameManager1::make_weapon_selection = false;
        preloadingscene::ignore_country = false;
        test::open_menu_as_returning_player(t);
    }
    bool shown(const char* name) {
        const Object* o = t.world().find(name);
        return o && o->active_in_hierarchy();
    }
    // TestWorld gives its world through a non-const call only, so constness is cast away for this
    // read. Nothing is changed.
    bool quit() const { return const_cast<TestWorld&>(t).world().system<Device>().quit_requested; }
};

TEST_F(MenuLinks, APlayerWhoOpenedTheRatingPageIsNotAskedAgainAtExit) {
    ASSERT_TRUE(t.press("exit_btn"));
    ASSERT_TRUE(shown("rate_us_panel"));
    EXPECT_FALSE(quit());
    ASSERT_TRUE(t.press("rate_now_btn"));
    EXPECT_TRUE(opened(links::rate_us_link));
    EXPECT_FALSE(shown("rate_us_panel"));
    EXPECT_EQ(t.store().get_int("rate_us_pressed"), 1);

    // The stored rate_us_pressed now makes the same button quit at once instead of showing the
    // panel.
    ASSERT_TRUE(t.press("exit_btn"));
    EXPECT_FALSE(shown("rate_us_panel"));
    EXPECT_TRUE(quit());
}

TEST_F(MenuLinks, ARatingPageThatCannotOpenDoesNotCountAsRated) {
    // Overwritten after the menu has opened, since opening it sets the addresses. The refusal then
    // has to keep rate_us_pressed at 0, so that the player is asked again at the next exit.
    links::rate_us_link = "";
    ASSERT_TRUE(t.press("exit_btn"));
    ASSERT_TRUE(t.press("rate_now_btn"));
    EXPECT_TRUE(t.logged("link refused"));
    EXPECT_EQ(t.store().get_int("rate_us_pressed"), 0);
}

TEST_F(MenuLinks, TheMissionsRatingPanelAlsoRecordsThePrompt) {
    Object& panel = t.named("rate_us_panel");
    panel.set_active(true);
    // The message goes straight to the panel, as the mission's copy of it has no menu button to
    // press. Unlike the menu's path, this one also stores the prompt itself.
    t.world().send_message(panel, "rate_us_ingame_pressed"_msg, {}, true);
    EXPECT_EQ(t.store().get_int("rate_us_propmt"), 1);
    EXPECT_EQ(t.store().get_int("rate_us_pressed"), 1);
    EXPECT_FALSE(panel.active_self());
}

TEST_F(MenuLinks, TheMenusLinkButtonsOpenTheirAddresses) {
    ASSERT_TRUE(t.press("rate_btn"));
    EXPECT_TRUE(opened(shipped().android_app_link));
    ASSERT_TRUE(t.press("privacy_btn"));
    EXPECT_TRUE(opened(shipped().privacy_page));
}

TEST_F(MenuLinks, SharingCopiesTheMessageAndSaysSoUntilTheNoticeTimesOut) {
    EXPECT_TRUE(t.logged("sharePluginClass is not null"));
    std::string board;
    // The hook stands in for the system clipboard, and its return value tells the game whether the
    // copy worked. It holds a reference to the local string, so it is replaced before the test
    // ends.
    opener.clipboard = [&](const std::string& text) {
        board = text;
        return true;
    };
    ASSERT_TRUE(t.press("share_btn"));
    EXPECT_EQ(board, "Real awesome game\nTry this game as a challenge " + shipped().android_app_link);
    EXPECT_TRUE(t.logged("share call start"));
    EXPECT_TRUE(t.logged("share call end"));
    ASSERT_TRUE(shown("share_notice"));
    EXPECT_EQ(t.named("share_notice").get<Text>()->text, "Message copied: paste it anywhere to share");

    // Real time counts, so a frozen game does not keep the notice for ever.
    t.set_time_scale(0.0f);
    // With game time stopped the notice is still up after 2 seconds and gone after 3, which puts
    // its lifetime between those two in real time.
    t.step_seconds(2.0f);
    EXPECT_TRUE(shown("share_notice"));
    t.step_seconds(1.0f);
    EXPECT_FALSE(shown("share_notice"));

    opener.clipboard = [](const std::string&) { return false; };
    ASSERT_TRUE(t.press("share_btn"));
    EXPECT_EQ(t.named("share_notice").get<Text>()->text, "The message could not be copied");

    // The mission's panels share by the message.
    opener.clipboard = nullptr;
    // Without a clipboard hook the opener only logs the share, with the title and the lines of the
    // message joined by bars.
    t.world().send_message(t.named("share"), "CallShare"_msg, {}, true);
    EXPECT_TRUE(t.logged("share: Brindlecrest | Real awesome game | Try this game as a challenge"));
}

}  // namespace
}  // namespace bc

namespace bc {
namespace {

TEST(StoreLinksFile, ABadFileIsRefusedNamingTheField) {
    test::TempDir dir;
    std::ifstream shipped_file(default_store_links_file());
    const std::string good{std::istreambuf_iterator<char>(shipped_file), std::istreambuf_iterator<char>()};
    // Each row replaces the first match of one text in the good file and names a part of the error
    // expected. Renaming the privacy field makes one field unknown and another missing at once,
    // and the unknown one is the one reported.
    const struct {
        const char* what;
        std::string from, to;
        const char* error;
    } cases[] = {
        {"not JSON", "{", "[", "store_links.json: not valid JSON"},
        {"missing", "\"privacy_page\"", "\"privacy\"", "unknown field \"privacy\""},
        {"wrong type", "\"ios_rate_app\": \"1634570021\"", "\"ios_rate_app\": 1634570021", "\"ios_rate_app\" must be text"},
        {"unknown store", "\"plate_form\": \"android\"", "\"plate_form\": \"ios\"", "\"plate_form\" must be \"android\" or \"amazon\""},
        {"schemes", "[\"market\", \"amzn\", \"itms-apps\"]", "\"market\"", "\"store_schemes\" must be a list"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        // If the shipped file no longer holds the text to replace, the row would test nothing, so
        // the test stops here and names it.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        const std::filesystem::path file = dir.path() / "store_links.json";
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the loader opens the file.
        std::ofstream(file) << text;
        try {
            load_store_links(file);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const StoreLinksError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // A file that does not exist must raise the same error type as a damaged one, so that callers
    // need to catch just one.
    EXPECT_THROW(load_store_links(dir.path() / "none.json"), StoreLinksError);
}

}  // namespace
}  // namespace bc
