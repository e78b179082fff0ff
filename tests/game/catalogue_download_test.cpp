/*
 * Runs Get_Data_From_Server against a local HTTPS server and compares the slots it fills with the
 * requests the server saw. Each test puts files on the server, fixes the random draw where it
 * matters, starts the component and steps the world until nothing is in flight. Interstitial
 * pictures after the first come one at a time through check_more_inst_images, while the icon chain
 * runs on without further calls. The last tests check the id and link helpers without a server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/Get_Data_From_Server.h"
#include "support/https_test_server.h"
#include "support/test_world.h"
#include "support/wall_clock_steps.h"

// The cross-promotion catalogue downloaded from a local HTTPS server: the interstitial links and
// pictures in catalogue order from the drawn game on, the icon chain with its checks, and the
// country lookup.
namespace bc {
namespace {

constexpr const char* package_id = "com.brindlecrest.sniper";

std::string game_link(int n) { return "https://store.example/game" + std::to_string(n); }

// The interstitial catalogue of 8 games on the server root `prefix`; picture n is 8n pixels wide.
void put_interstitials(const test::HttpsTestServer& server, const std::string& prefix) {
    // The list mixes ",\n" with plain commas and ends in a comma, so a reader has to drop the
    // newline and must not count a ninth game. The widths, 8 for game 1 up to 64 for game 8, later
    // show which game's picture sits in a slot.
    std::string links;
    for (int n = 1; n <= 8; ++n) links += game_link(n) + (n == 4 ? ",\n" : ",");
    server.put(prefix + "inst/inst_links.html", links);
    for (int n = 1; n <= 8; ++n) server.put(prefix + "inst/" + std::to_string(n) + ".jpg", test::solid_jpeg(8 * n, 8));
}

class CatalogueDownload : public ::testing::Test {
protected:
    CatalogueDownload() {
        HttpSettings& s = t.world().system<HttpClient>().settings;
        // The client needs the test server's own CA file for its HTTPS requests to succeed.
        s.ca_file = server.ca_file().string();
        s.total_timeout_ms = 5000;
        // A known starting country lets a test tell an untouched store from one the lookup wrote
        // to.
        t.store().set_string("which_country", "Chile");
    }

    // The downloader on its own object, with the local server at the root, the global one
    // under "global/" and the account on the global server.
    Get_Data_From_Server& start(catalogue_servers servers) {
        Get_Data_From_Server* made = nullptr;
        // Servers and accounts are set inside the build callback, so they are in place before the
        // first step runs.
        t.build([&](World& world) {
            made = &world.create("ads_obj").add<Get_Data_From_Server>();
            made->servers = std::move(servers);
            made->accounts = {{"test_account", "tst", account_type::global_account}};
        });
        t.step();
        return *made;
    }
    // Only the two catalogue roots are filled in, so tests that start from this make no country
    // lookup.
    catalogue_servers both_servers() const { return {server.url(), server.url("global/"), {}, {}}; }

    // Steps until no request is left in flight.
    void settle() {
        HttpClient& http = t.world().system<HttpClient>();
        // Requests finish in real time, so this steps by the wall clock; 15 seconds leaves room
        // for the 5-second request timeout. A failed ASSERT here returns from settle only, and the
        // calling test carries on.
        ASSERT_TRUE(test::step_in_wall_time(t.world(), [&] { return http.in_flight() == 0; }, 15.0).held);
    }
    std::vector<std::string> picture_requests() const {
        std::vector<std::string> out;
        // Keeps the server's order and leaves out the link list and the icons, so the result shows
        // which pictures were asked for and when.
        for (const std::string& r : server.requests()) {
            if (r.find("inst/") != std::string::npos && r.ends_with(".jpg")) out.push_back(r);
        }
        return out;
    }
    // An empty slot counts as width 0, so missing pictures can be compared in the same list as
    // loaded ones.
    static int width(const std::shared_ptr<Picture>& p) { return p ? p->width() : 0; }

    // Declared before the world, so it is destroyed after it and outlives the client that talks to
    // it.
    test::HttpsTestServer server;
    test::TestWorld t;
};

TEST_F(CatalogueDownload, GameSevenOfEightGivesLinksAndPicturesFromSevenOnWrappingToOneAndTheAccountsServerAfterTheFirst) {
    put_interstitials(server, "");
    put_interstitials(server, "global/");
    // Fixes the draw at 7, so the four slots hold games 7, 8, 1 and 2, wrapping after 8.
    t.world().random().feed({7});
    Get_Data_From_Server& c = start(both_servers());
    settle();

    EXPECT_EQ(Get_Data_From_Server::inst_random_no, 7);
    EXPECT_EQ(c.account_name_is, "tst");
    // Slot 0 stays empty in these lists; games and pictures count from 1.
    EXPECT_EQ(c.inst_links, (std::vector<std::string>{"", game_link(7), game_link(8), game_link(1), game_link(2)}));
    ASSERT_EQ(c.top_new_games_links.size(), 9u);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(c.top_new_games_links[static_cast<std::size_t>(n)], game_link(n));
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 1);
    // Only the first picture arrives without being asked for: 56 pixels is 8 times 7, so it is
    // game 7.
    EXPECT_EQ(width(c.get_inst_image(1)), 56);

    for (int more = 0; more < 4; ++more) {
        // Each call asks for at most one further picture, so every one is settled before the next.
        c.check_more_inst_images();
        settle();
    }
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 4);
    EXPECT_EQ((std::vector<int>{width(c.Inst_images[1]), width(c.Inst_images[2]), width(c.Inst_images[3]),
                                width(c.Inst_images[4])}),
              (std::vector<int>{56, 64, 8, 16}));
    // The fourth call found all four in and asked for nothing.
    EXPECT_EQ(picture_requests(), (std::vector<std::string>{"GET /inst/7.jpg", "GET /global/inst/8.jpg",
                                                            "GET /global/inst/1.jpg", "GET /global/inst/2.jpg"}));
    EXPECT_EQ(c.get_inst_link(9), "");
    EXPECT_EQ(c.get_inst_image(0), nullptr);
    const std::string random = c.get_me_random_inst_link();
    // The search starts past the empty slot 0, so an empty string returned as the random link
    // would fail.
    EXPECT_NE(std::find(c.top_new_games_links.begin() + 1, c.top_new_games_links.end(), random),
              c.top_new_games_links.end());
}

TEST_F(CatalogueDownload, AFailedOrBrokenPictureLeavesItsSlotToTheNextSoPicturesShiftAgainstLinks) {
    put_interstitials(server, "");
    server.put("inst/8.jpg", "<html>moved</html>");
    server.put("inst/1.jpg", test::solid_jpeg(3000, 8));
    server.put("inst/2.jpg", "");
    t.world().random().feed({7});
    catalogue_servers local = both_servers();
    // With both roots the same, the first picture and the later ones come from one set of files.
    local.global_server = local.local_server;
    Get_Data_From_Server& c = start(local);
    settle();
    // Five calls try games 8, 1, 2, 3 and 4 in turn. The three failures fill no slot, so only
    // games 3 and 4 add pictures.
    for (int more = 0; more < 5; ++more) {
        c.check_more_inst_images();
        settle();
    }
    // 8 is not a JPEG, 1 is over the picture cap and 2 is empty: 3 and 4 fill slots 2 and 3.
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 3);
    EXPECT_EQ(width(c.Inst_images[1]), 56);
    EXPECT_EQ(width(c.Inst_images[2]), 24);
    EXPECT_EQ(width(c.Inst_images[3]), 32);
    EXPECT_EQ(c.Inst_images[4], nullptr);
    // Links are laid out from the draw alone, so slot 2 still links to game 8 while showing game
    // 3's picture.
    EXPECT_EQ(c.inst_links[2], game_link(8));
    EXPECT_TRUE(t.logged("inst/8.jpg dropped: not a JPEG picture"));
    EXPECT_TRUE(t.logged("inst/1.jpg dropped: the picture is 3000x8 pixels, over the limit"));
}

TEST_F(CatalogueDownload, ACatalogueShorterThanItsCountLeavesTheMissingGamesAbsentAndDropsWhatIsNotAWebLink) {
    server.put("inst/inst_links.html", game_link(1) + ",javascript:alert(1),\n" + game_link(3));
    server.put("inst/1.jpg", test::solid_jpeg(8, 8));
    t.world().random().feed({2});
    catalogue_servers local = both_servers();
    local.global_server = local.local_server;
    Get_Data_From_Server& c = start(local);
    settle();
    // The draw of 2 puts games 2 to 5 in slots 1 to 4. Game 2's entry is refused and games 4 and 5
    // are not in the list, which leaves only game 3 in slot 2.
    EXPECT_EQ(c.inst_links, (std::vector<std::string>{"", "", game_link(3), "", ""}));
    EXPECT_EQ(c.top_new_games_links[1], game_link(1));
    EXPECT_EQ(c.top_new_games_links[2], "");
    // Split at "," only, the whole list gives three entries of eight.
    EXPECT_EQ(c.top_new_games_links[3], game_link(3));
    EXPECT_EQ(c.top_new_games_links[4], "");
    EXPECT_TRUE(t.logged("holds a link that is not a web address: javascript:alert(1)"));
}

TEST_F(CatalogueDownload, TheIconChainSplitsIdsSkipsUnsafeOnesAndKeepsAnIconWhoseDetailsFailed) {
    // The ids are separated by both commas and newlines. Five slots are filled, so the sixth id,
    // extra-game, is left out.
    server.put(std::string("global/") + package_id + "/links.html",
               "ali-a-b-c-d,beta-one\n../../etc/passwd,gamma-two-c-d,delta-e,extra-game");
    // The second part of an id is the folder and the first the file name: ali-a-b-c-d is read from
    // b-c/ali-a. An id without a second part, such as beta-one, sits directly under the root.
    server.put("global/b-c/ali-a.html", "https://store.example/ali,Ali Game");
    server.put("global/b-c/ali-a.jpg", test::solid_jpeg(10, 10));
    server.put("global/beta-one.html", "https://store.example/beta\nBeta");
    server.put("global/beta-one.jpg", test::solid_jpeg(20, 20));
    server.put("global/c-d/gamma-two.jpg", test::solid_jpeg(40, 40));
    server.put("global/delta-e.html", "market://details?id=delta,Delta");
    Get_Data_From_Server& c = start(both_servers());
    settle();

    // The refused id keeps its slot 3 empty instead of moving the later games up.
    EXPECT_EQ(c.native_game_id, (std::vector<std::string>{"", "ali-a-b-c-d", "beta-one", "", "gamma-two-c-d", "delta-e"}));
    EXPECT_EQ(c.native_game_id_part1, (std::vector<std::string>{"", "ali-a", "beta-one", "", "gamma-two", "delta-e"}));
    EXPECT_EQ(c.native_game_id_part2, (std::vector<std::string>{"", "b-c", "", "", "c-d", ""}));
    EXPECT_TRUE(t.logged("skipped the game id ../../etc/passwd"));
    // Delta's market address is not a web link, so its link is dropped while its name is kept.
    EXPECT_EQ(c.native_links, (std::vector<std::string>{"", "https://store.example/ali", "https://store.example/beta", "",
                                                        "", ""}));
    EXPECT_EQ(c.native_names, (std::vector<std::string>{"", "Ali Game", "Beta", "", "", "Delta"}));
    // Gamma's details failed but its icon came; delta's icon is missing.
    EXPECT_EQ(Get_Data_From_Server::native_counter, 3);
    EXPECT_EQ((std::vector<int>{width(c.native_images[1]), width(c.native_images[2]), width(c.native_images[3]),
                                width(c.native_images[4]), width(c.native_images[5])}),
              (std::vector<int>{10, 20, 0, 40, 0}));
    for (const std::string& r : server.requests()) EXPECT_EQ(r.find(".."), std::string::npos) << r;
}

TEST_F(CatalogueDownload, TheCountryIsTheFifthPieceOfTheLookupAndPakistanWhenItFails) {
    server.put("geo/json/index.html", R"({"status":"success","country":"Norway","countryCode":"NO"})");
    server.put("pretty/json/index.html", "{\n  \"status\": \"success\",\n  \"country\": \"Peru\"\n}");
    server.put("short/json/index.html", R"({"country"})");
    // An answer with too few pieces, or no service at all, leaves the stored Chile; a request that
    // fails overwrites it with Pakistan.
    const struct {
        std::string service;
        const char* country;
    } cases[] = {
        {server.url("geo/"), "Norway"},
        {server.url("pretty/"), "Peru"},
        {server.url("fail500/"), "Pakistan"},
        {server.refused_url(), "Pakistan"},
        {server.url("short/"), "Chile"},
        {"", "Chile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        // Every case gets a fresh world, so a country stored by one cannot pass for the result of
        // the next. The fixture's constructor set up only its own world, hence the CA file and the
        // country are set again here.
        test::TestWorld world;
        world.world().system<HttpClient>().settings.ca_file = server.ca_file().string();
        world.store().set_string("which_country", "Chile");
        world.build([&](World& w) { w.create("ads_obj").add<Get_Data_From_Server>().servers.geo_ip_service = c.service; });
        world.step();
        ASSERT_TRUE(test::step_in_wall_time(world.world(), [&] { return world.world().system<HttpClient>().in_flight() == 0; }, 15.0).held);
        EXPECT_EQ(world.store().get_string("which_country"), c.country);
    }
}

TEST_F(CatalogueDownload, WithNoHostConfiguredNothingIsAskedAndNothingLogged) {
    Get_Data_From_Server& c = start({});
    // Plain steps are enough here, as there is no reply to wait for.
    t.step(30);
    c.check_more_inst_images();
    t.step(30);
    EXPECT_EQ(t.world().system<HttpClient>().in_flight(), 0u);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(t.logged("Get_Data_From_Server"));
    EXPECT_EQ(t.store().get_string("which_country"), "Chile");
    // The slots exist even with no catalogue, so reading inst_links[1] to [4] stays within bounds.
    EXPECT_EQ(c.inst_links.size(), 5u);
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 0);
}

TEST_F(CatalogueDownload, DisablingTheDownloaderStopsItsDownloads) {
    put_interstitials(server, "");
    catalogue_servers local = both_servers();
    local.global_server = local.local_server;
    Get_Data_From_Server& c = start(local);
    // start() has already run one step, so this stops the downloader after its work has begun; no
    // link or picture may be taken over afterwards.
    c.set_enabled(false);
    settle();
    EXPECT_EQ(c.running_sequences(), 0u);
    // The counter belongs to the class rather than to c, so 0 must hold even after an earlier test
    // in the same process raised it.
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 0);
    EXPECT_EQ(c.inst_links[1], "");
}

// In "a-b-c-d-e" the second hyphen ends "a-b", the fourth ends "c-d", and the rest is dropped.
// Leading and doubled hyphens count too: "-a-b" gives "-a" and "b", "a--b" gives "a-" and "b".
TEST(GameIds, SplitIntoTwoPartsAtTheSecondAndFourthHyphen) {
    const struct {
        const char* id;
        const char* part1;
        const char* part2;
    } cases[] = {
        {"a-b-c-d-e", "a-b", "c-d"}, {"abc", "abc", ""},        {"a-b", "a-b", ""},      {"a-b-c", "a-b", "c"},
        {"a-b-c-d", "a-b", "c-d"},   {"-a-b", "-a", "b"},       {"a--b", "a-", "b"},     {"", "", ""},
        {"one-two-", "one-two", ""}, {"x-y-z-w-v-u", "x-y", "z-w"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto [part1, part2] = Get_Data_From_Server::split_game_id(c.id);
        EXPECT_EQ(part1, c.part1);
        EXPECT_EQ(part2, c.part2);
    }
}

// Single dots pass but two in a row do not, even inside a name as in "a..b". The empty string,
// percent escapes and letters outside ASCII, here the two bytes of a UTF-8 "ü", are refused as
// well.
TEST(GameIds, BecomePathPartsOnlyWithLettersDigitsDotsUnderscoresAndHyphens) {
    for (const char* safe : {"com.game-1_x", "a", "A.b.C", "v1.2"}) EXPECT_TRUE(is_safe_path_part(safe)) << safe;
    for (const char* unsafe : {"", "..", "../x", "a..b", "a/b", "a\\b", "a b", "a%2e", "a?b", "a#b", "\xc3\xbc", "a\nb"}) {
        EXPECT_FALSE(is_safe_path_part(unsafe)) << unsafe;
    }
}

TEST(CatalogueLinks, OnlyHttpAndHttpsAddressesWithAHostAreKept) {
    for (const char* link : {"https://store.example/a?id=1", "http://store.example", "HTTPS://Store.example/x"}) {
        EXPECT_TRUE(is_web_link(link)) << link;
    }
    for (const char* link : {"", "market://details?id=x", "javascript:alert(1)", "https://", "https:///path",
                             "file:///etc/passwd", "https://a b", "ftp://x", "store.example/a"}) {
        EXPECT_FALSE(is_web_link(link)) << link;
    }
}

}  // namespace
}  // namespace bc
