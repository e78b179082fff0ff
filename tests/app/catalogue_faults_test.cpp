/*
 * Starts a real game session against a local server for each network fault and steps it frame by
 * frame until its downloads have ended. What is left is gathered into one record: the catalogue's
 * lists and counters, the stored country, the log and the slowest frame. A single test walks a
 * table of faults and holds each record to the same expectations, apart from the log text that
 * belongs to the fault.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "ads/Get_Data_From_Server.h"
#include "app/game_session.h"
#include "app/options.h"
#include "content/level_data.h"
#include "platform/services/http_client.h"
#include "platform/services/settings_store.h"
#include "support/https_test_server.h"
#include "support/temp_dir.h"

// The network fault matrix through the whole game: a headless run whose catalogue hosts are
// the local HTTPS server misbehaving in one way each time. The game must keep running,
// show nothing of the failed downloads, and say in the log what went wrong.
namespace bc {
namespace {

struct FaultRun {
    double longest_frame_ms = 0;
    bool downloads_ended = false;
    std::string log;
    bool catalogue_empty = false;
    std::string country;
};

// A list with no entries also passes, since all_of is true for an empty range; slots that exist
// but were never filled count the same as no slots.
bool all_empty(const std::vector<std::string>& list) {
    return std::all_of(list.begin(), list.end(), [](const std::string& s) { return s.empty(); });
}
bool all_empty(const std::vector<std::shared_ptr<Picture>>& list) {
    return std::all_of(list.begin(), list.end(), [](const auto& p) { return p == nullptr; });
}

// The two counters are static, so they belong to the process and not to one session: a download
// counted in one run would still show in the next unless something set it back.
bool nothing_downloaded(const Get_Data_From_Server& c) {
    return all_empty(c.inst_links) && all_empty(c.Inst_images) && all_empty(c.top_new_games_links) &&
           all_empty(c.native_game_id) && all_empty(c.native_links) && all_empty(c.native_names) &&
           all_empty(c.native_images) && Get_Data_From_Server::inst_counter == 0 &&
           Get_Data_From_Server::native_counter == 0;
}

// Runs the game from its start-up with every catalogue host at `root`, until no download is
// left (after the first frames) or 40 s of wall time; each frame's wall time is measured.
FaultRun run_against(const std::string& root, const std::filesystem::path& ca_file) {
    using clock = std::chrono::steady_clock;
    // Declared first so that it is destroyed last, after the session and the store whose file lies
    // inside it.
    test::TempDir dir;
    const auto servers = dir.path() / "servers.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // session starts. `root` and the path go in unescaped and must hold no quote or backslash.
    std::ofstream(servers) << R"({"local_server": ")" << root << R"(", "global_server": ")" << root
                           << R"(", "geo_ip_service": ")" << root << R"(", "ca_file": ")" << ca_file.string() << "\"}";
    Options options;
    options.headless = true;
    options.seed = 3;
    options.network = "on";
    options.servers = servers.string();
    SettingsStore store(SettingsStore::file_in(dir.path()));
    const LevelData levels = load_level_data(default_level_file());
    std::ostringstream err;
    GameSession session(options, store, levels, err);
    session.start();
    World& world = session.world();
    FaultRun run;
    const auto start = clock::now();
    // Running out of time leaves `downloads_ended` false, which the test reports as a failure.
    for (int frame = 0; std::chrono::duration<double>(clock::now() - start).count() < 40.0; ++frame) {
        const auto frame_start = clock::now();
        session.before_frame();
        // Game time moves a fixed 1/60 s a frame whatever the wall clock says. A frame that takes
        // 1 ms and then sleeps 2 ms spends 3 ms of real time on 16.7 ms of game time.
        world.step(1.0f / 60.0f);
        session.after_frame();
        const double ms = std::chrono::duration<double, std::milli>(clock::now() - frame_start).count();
        run.longest_frame_ms = std::max(run.longest_frame_ms, ms);
        // Nothing may be in flight yet in the opening frames, so zero counts only from frame 11,
        // the twelfth one stepped.
        if (frame > 10 && world.system<HttpClient>().in_flight() == 0) {
            run.downloads_ended = true;
            break;
        }
        // Gives the transfers real time to move on; it comes after the measurement, so the pause
        // is not part of the frame's time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const std::string& line : world.log().lines()) run.log += line + "\n";
    const Object* ads = world.find_with_tag("ads_obj");
    const Get_Data_From_Server* catalogue = ads ? ads->get<Get_Data_From_Server>() : nullptr;
    // A missing ads object or component gives false, so the test cannot pass merely because there
    // was no catalogue to look at.
    run.catalogue_empty = catalogue && nothing_downloaded(*catalogue);
    run.country = store.get_string("which_country");
    return run;
}

TEST(CatalogueFaults, TheGameRunsOnShowsNothingAndLogsEachNetworkFault) {
    test::HttpsTestServer server;
    // Every run is given the first server's CA file, so this server's certificate fails the check.
    test::HttpsTestServer untrusted(test::HttpsTestServer::Certificate::untrusted);
    // `logged` is matched as a piece of the log. Several of these texts are libcurl's own error
    // wording and have to follow it if it changes.
    const struct {
        const char* name;
        std::string root;
        const char* logged;
    } faults[] = {
        {"connection refused", server.refused_url(), "Couldn't connect to server"},
        {"no answer", server.url("hang/"), "Operation too slow"},
        {"slow body", server.url("slow/"), "Operation too slow"},
        {"server error 500", server.url("fail500/"), "HTTP status 500"},
        {"truncated body", server.url("truncated/"), "Transferred a partial file"},
        {"oversized body", server.url("oversized/"), "the answer is larger than"},
        {"untrusted certificate", untrusted.url(), "SSL certificate problem"},
        {"redirect to plain http", server.url("to_http/"), "Protocol \"http\" not supported"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        const FaultRun run = run_against(fault.root, server.ca_file());
        // The slowest frame is only printed, not checked, as it depends on the machine.
        std::cout << "longest frame with " << fault.name << ": " << run.longest_frame_ms << " ms\n";
        EXPECT_TRUE(run.downloads_ended);
        EXPECT_TRUE(run.catalogue_empty);
        EXPECT_EQ(run.country, "Pakistan");
        for (const char* what : {"the country lookup", "the interstitial catalogue", "the interstitial picture",
                                 "the icon game list"}) {
            // Each of the four requests must be logged with its own address, as in "the country
            // lookup " followed by the root; the fault's own text need appear only once.
            EXPECT_NE(run.log.find(std::string(what) + " " + fault.root), std::string::npos) << what << "\n" << run.log;
        }
        EXPECT_NE(run.log.find(fault.logged), std::string::npos) << run.log;
    }
}

}  // namespace
}  // namespace bc
