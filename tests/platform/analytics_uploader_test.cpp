#include "platform/services/analytics_uploader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/world.h"
#include "platform/services/analytics_service.h"
#include "platform/services/http_client.h"
#include "support/https_test_server.h"
#include "support/temp_dir.h"
#include "support/wall_clock_steps.h"

namespace bc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One run of the game against the server: a world with the analytics service and the uploader.
struct GameRun {
    GameRun(const fs::path& data_dir, const test::HttpsTestServer& server, const std::string& path,
        std::size_t batch_events = 100)
        : analytics(data_dir, world.log()) {
        world.system<HttpClient>().settings.ca_file = server.ca_file().string();
        AnalyticsUploadSettings settings;
        settings.upload_url = server.url(path);
        settings.batch_events = batch_events;
        settings.first_retry_seconds = 0.5;
        settings.longest_retry_seconds = 1.0;
        world.system<AnalyticsUploader>().start(settings, analytics);
    }

    AnalyticsUploader& uploader() { return world.system<AnalyticsUploader>(); }

    // Steps until every recorded event is acknowledged and nothing is on its way.
    bool all_acknowledged() {
        return test::step_in_wall_time(
                   world,
                   [&] { return !uploader().sending() && uploader().acknowledged() == fs::file_size(analytics.file()); },
                   20.0)
            .held;
    }

    World world{7};
    AnalyticsService analytics;
};

class AnalyticsUploaderTest : public ::testing::Test {
protected:
    // The batches the server kept at /collect/NAME: for each, its offset and its event names.
    std::vector<std::string> batches(const std::string& name) {
        std::vector<std::string> found;
        std::istringstream lines(server.stored(name));
        for (std::string line; std::getline(lines, line);) {
            const json batch = json::parse(line);
            std::string text = std::to_string(batch.at("from_offset").get<long long>()) + ":";
            for (const json& event : batch.at("events")) text += " " + event.at("name").get<std::string>();
            found.push_back(text);
        }
        return found;
    }

    std::uint64_t log_size() { return fs::file_size(dir.path() / "events.jsonl"); }
    std::string sent_file() {
        std::ifstream in(dir.path() / "events.sent");
        std::string text;
        std::getline(in, text);
        return text;
    }

    test::TempDir dir;
    test::HttpsTestServer server;
};

TEST_F(AnalyticsUploaderTest, BatchesAreSentInOrderAndTheAcknowledgedPositionIsKept) {
    GameRun run(dir.path(), server, "collect/batches", 2);
    for (const char* name : {"a", "b", "c", "d", "e"}) run.analytics.send_event(name, {{"n", 1}});
    ASSERT_TRUE(run.all_acknowledged());
    const std::vector<std::string> sent = batches("batches");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "0: a b");
    EXPECT_EQ(sent[2].substr(sent[2].find(':')), ": e");
    EXPECT_EQ(sent_file(), std::to_string(log_size()));

    // An event recorded later goes in a batch of its own, from where the server stood.
    const std::uint64_t before = log_size();
    run.analytics.send_event("f", {});
    ASSERT_TRUE(run.all_acknowledged());
    EXPECT_EQ(batches("batches").back(), std::to_string(before) + ": f");
}

TEST_F(AnalyticsUploaderTest, AFailingServerIsTriedAgainAfterGrowingWaitsAndNothingIsAcknowledged) {
    {
        GameRun run(dir.path(), server, "fail500/batches");
        run.analytics.send_event("kept", {});
        // The real time of the game at each try: tries wait for the one before to fail, then
        // 0.5 s, then 1 s each.
        std::vector<double> tries;
        const auto four_tries = [&] {
            if (run.uploader().sending() && (tries.empty() || tries.back() < 0)) {
                tries.push_back(run.world.time().real_now);
            } else if (!run.uploader().sending() && !tries.empty() && tries.back() >= 0) {
                tries.push_back(-1.0);  // this try has failed
            }
            return tries.size() == 8;
        };
        ASSERT_TRUE(test::step_in_wall_time(run.world, four_tries, 30.0).held);
        const double waits[] = {0.5, 1.0, 1.0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(tries[2 * i + 2] - tries[2 * i], waits[i]) << "try " << i + 2 << " came too soon";
        }
        EXPECT_EQ(run.uploader().acknowledged(), 0u);
        EXPECT_TRUE(run.world.log().contains("status 500")) << "the log names the failure";
    }
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_FALSE(fs::exists(dir.path() / "events.sent"));

    // The next start sends what the failing server never acknowledged.
    GameRun restarted(dir.path(), server, "collect/after");
    ASSERT_TRUE(restarted.all_acknowledged());
    EXPECT_EQ(batches("after"), std::vector<std::string>{"0: kept"});
}

TEST_F(AnalyticsUploaderTest, ARestartSendsOnlyWhatTheServerHasNotAcknowledged) {
    {
        GameRun run(dir.path(), server, "collect/first");
        run.analytics.send_event("one", {});
        ASSERT_TRUE(run.all_acknowledged());
        run.analytics.send_event("two", {});  // the game stops before this one goes
    }
    const std::uint64_t acknowledged = std::stoull(sent_file());
    GameRun restarted(dir.path(), server, "collect/second");
    ASSERT_TRUE(restarted.all_acknowledged());
    EXPECT_EQ(batches("second"), std::vector<std::string>{std::to_string(acknowledged) + ": two"});
    EXPECT_EQ(batches("first"), std::vector<std::string>{"0: one"});
}

TEST_F(AnalyticsUploaderTest, AnUnusableAcknowledgedPositionSendsTheWholeLogAgain) {
    for (const char* hostile : {"garbage\n", "99999999\n", "-5\n", ""}) {
        SCOPED_TRACE(hostile);
        test::TempDir fresh;
        const std::string kept = "fresh" + std::to_string(std::string(hostile).size());
        {
            World world(1);
            AnalyticsService analytics(fresh.path(), world.log());
            analytics.send_event("old", {});
        }
        std::ofstream(fresh.path() / "events.sent") << hostile;
        GameRun run(fresh.path(), server, "collect/" + kept);
        ASSERT_TRUE(run.all_acknowledged());
        EXPECT_EQ(batches(kept), std::vector<std::string>{"0: old"});
    }
}

TEST_F(AnalyticsUploaderTest, DamagedLinesAreNotSentAndArePassedOver) {
    GameRun run(dir.path(), server, "collect/damaged");
    run.analytics.send_event("before", {});
    std::ofstream(run.analytics.file(), std::ios::app) << "not an event\n";
    run.analytics.send_event("after", {});
    ASSERT_TRUE(run.all_acknowledged());
    EXPECT_EQ(batches("damaged"), std::vector<std::string>{"0: before after"});
    EXPECT_TRUE(run.world.log().contains("analytics: events.jsonl line 2 is damaged and was skipped"));
}

TEST(AnalyticsUploadSettings, TheUploadAddressMustBeAPlainHttpsAddress) {
    const struct {
        const char* url;
        bool usable;
    } cases[] = {
        {"https://collect.example.com/v1/events", true}, {"https://127.0.0.1:8443/e", true},
        {"HTTPS://example.com", true},                  {"https://[::1]:9/x", true},
        {"http://example.com/e", false},                {"ftp://example.com", false},
        {"https://", false},                            {"https:///path", false},
        {"https://user:secret@example.com/", false},    {"https://example.com/a b", false},
        {"https://example.com:0/", false},              {"https://example.com:70000/", false},
        {"https://example.com/#frag", false},           {"https://exa_mple.com/", false},
        {"https://[zz]/", false},                       {"https://-example.com/", false},
        {"file:///etc/passwd", false},                  {"https://example.com/\x01", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_upload_url(c.url), c.usable) << c.url;
}

TEST(AnalyticsUploadSettings, AMissingFileMeansNoUploadsAndABadOneIsNamed) {
    test::TempDir dir;
    const fs::path file = dir.path() / "analytics.json";
    EXPECT_FALSE(load_analytics_upload_settings(file));

    std::ofstream(file) << R"({"upload_url": "https://127.0.0.1:9/e", "batch_events": 10, "first_retry_seconds": 2})";
    const auto settings = load_analytics_upload_settings(file);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->upload_url, "https://127.0.0.1:9/e");
    EXPECT_EQ(settings->batch_events, 10u);
    EXPECT_EQ(settings->first_retry_seconds, 2.0);
    EXPECT_EQ(settings->longest_retry_seconds, 300.0);

    const struct {
        const char* text;
        const char* named;
    } bad[] = {
        {"{", "not valid JSON"},
        {"[]", "one JSON object"},
        {"{}", "\"upload_url\""},
        {R"({"upload_url": "http://example.com/e"})", "https address"},
        {R"({"upload_url": "https://a.b/", "batch_events": 0})", "\"batch_events\""},
        {R"({"upload_url": "https://a.b/", "batch_events": -3})", "\"batch_events\""},
        {R"({"upload_url": "https://a.b/", "first_retry_seconds": "soon"})", "\"first_retry_seconds\""},
        {R"({"upload_url": "https://a.b/", "first_retry_seconds": 60, "longest_retry_seconds": 5})",
         "must not be below"},
    };
    for (const auto& c : bad) {
        std::ofstream(file, std::ios::trunc) << c.text;
        try {
            load_analytics_upload_settings(file);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AnalyticsSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("analytics.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace bc
