/*
 * Runs the HTTP client against local HTTPS test servers and checks good answers, trust in
 * certificates, faults and shutdown. A test gets the client from a world, sets its limits, issues
 * requests and then steps the world until they are done; the results are read from the shared
 * request objects. Settings have to be in place before a request is made. Several requests are
 * issued before the first step, so they run side by side.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/http_client.h"
#include "support/https_test_server.h"
#include "support/temp_dir.h"
#include "support/wall_clock_steps.h"

namespace bc {
namespace {

// Limits tight enough that every fault ends within seconds.
HttpSettings test_settings(const test::HttpsTestServer& server) {
    HttpSettings s;
    // Trusts the certificate file of the given server, which is why a second server with another
    // certificate is refused.
    s.ca_file = server.ca_file().string();
    s.connect_timeout_ms = 2000;
    // Well below the 15 s that wait_for allows, so a request that runs to its time limit still
    // ends before the test gives up.
    s.total_timeout_ms = 6000;
    s.low_speed_bytes = 100;
    s.low_speed_seconds = 2;
    // This is 65536 bytes, the number that the expected messages for oversized bodies quote.
    s.max_body_bytes = 64 * 1024;
    return s;
}

// Steps the world until every request is done, at most 15 s of wall time.
test::WallClockRun wait_for(World& world, const std::vector<std::shared_ptr<const HttpRequest>>& requests) {
    // The held field of the result tells whether all requests finished before the deadline.
    // Callers assert on it first, because a request that is not done has no final status or error
    // to check.
    return test::step_in_wall_time(
        world,
        [&] {
            for (const auto& r : requests) {
                if (!r->done()) return false;
            }
            return true;
        },
        15.0);
}

TEST(HttpClient, ResolvesHostNamesOnItsOwnThreadsSoNoFrameWaitsForALookup) {
    EXPECT_TRUE(HttpClient::resolves_in_background());
}

TEST(HttpClient, GetsAFileThroughAnHttpsRedirectAndPostsABody) {
    test::HttpsTestServer server;
    server.put("lists/links.html", "one,two\nthree");
    World world;
    HttpClient& http = world.system<HttpClient>();
    http.settings = test_settings(server);
    const auto direct = http.get(server.url("lists/links.html"));
    const auto redirected = http.get(server.url("redirect/lists/links.html"));
    const auto posted = http.post(server.url("echo"), R"({"events":[1,2]})", "application/json");
    // A missing file is an answered request, so it ends with its status kept, yet ok() is false
    // and the error names the status.
    const auto missing = http.get(server.url("lists/none.html"));
    ASSERT_TRUE(wait_for(world, {direct, redirected, posted, missing}).held);

    for (const auto& r : {direct, redirected}) {
        EXPECT_TRUE(r->ok()) << r->error();
        EXPECT_EQ(r->status(), 200);
        EXPECT_EQ(r->body(), "one,two\nthree");
    }
    EXPECT_TRUE(posted->ok()) << posted->error();
    EXPECT_EQ(posted->body(), R"({"events":[1,2]})");
    EXPECT_FALSE(missing->ok());
    EXPECT_EQ(missing->status(), 404);
    EXPECT_EQ(missing->error(), "HTTP status 404");
    // Finished requests leave the client's count, while the shared pointers here keep their
    // results readable.
    EXPECT_EQ(http.in_flight(), 0u);
}

// Without a certificate file the client trusts the certificates of a hashed directory (the
// system's by default), looked up one at a time rather than loaded whole for each connection.
TEST(HttpClient, WithoutACertificateFileItTrustsTheHashedDirectoryAndNothingElse) {
    test::HttpsTestServer server;
    server.put("a.txt", "a");
    test::TempDir trusted;
    std::filesystem::copy_file(server.ca_file(), trusted.path() / "test_server.pem");
    // OpenSSL finds a certificate in a directory by a file name made from the hash of its subject.
    // The rehash creates those names; without it the copied file would lie there unfound.
    ASSERT_EQ(std::system(("openssl rehash " + trusted.path().string()).c_str()), 0);
    World world;
    HttpClient& http = world.system<HttpClient>();
    http.settings = test_settings(server);
    // The common settings name a certificate file, so it has to be cleared for the directory to
    // decide.
    http.settings.ca_file.clear();
    http.settings.ca_directory = trusted.path().string();
    const auto in_directory = http.get(server.url("a.txt"));
    ASSERT_TRUE(wait_for(world, {in_directory}).held);
    EXPECT_TRUE(in_directory->ok()) << in_directory->error();

    // Goes back to the default directory on the same client. The second request has to be refused,
    // which shows that the earlier success came from the test's own directory.
    http.settings.ca_directory = HttpSettings{}.ca_directory;
    const auto system_only = http.get(server.url("a.txt"));
    ASSERT_TRUE(wait_for(world, {system_only}).held);
    EXPECT_FALSE(system_only->ok()) << "the system trusts the test server's own certificate";
}

TEST(HttpClient, EachNetworkFaultFailsWithinItsLimitsNamingTheFault) {
    test::HttpsTestServer server;
    test::HttpsTestServer untrusted(test::HttpsTestServer::Certificate::untrusted);
    server.put("a.txt", std::string(4000, 'a'));
    untrusted.put("a.txt", "a");
    // The error is a part of the expected message, searched for and not compared whole.
    struct Fault {
        const char* name;
        std::string url;
        const char* error;
    };
    const std::vector<Fault> faults = {
        {"connection refused", server.refused_url("a.txt"), "Couldn't connect to server"},
        {"no answer", server.url("hang/a.txt"), "too slow"},
        {"slow body", server.url("slow/a.txt"), "too slow"},
        {"server error", server.url("fail500/a.txt"), "HTTP status 500"},
        {"truncated body", server.url("truncated/a.txt"), "partial file"},
        {"oversized body", server.url("oversized/a.txt"), "the answer is larger than 65536 bytes"},
        {"oversized declared body", server.url("oversized_declared/a.txt"), "the answer is larger than 65536 bytes"},
        {"untrusted certificate", untrusted.url("a.txt"), "SSL certificate problem"},
        {"redirect to plain http", server.url("to_http/a.txt"), "Protocol \"http\" not supported"},
        {"endless redirects", server.url("redirect_loop/a.txt"), "Maximum (3) redirects followed"},
        {"plain http asked for", "http://127.0.0.1:1/a.txt", "Protocol \"http\" not supported"},
    };
    World world;
    HttpClient& http = world.system<HttpClient>();
    http.settings = test_settings(server);
    std::vector<std::shared_ptr<const HttpRequest>> requests;
    // All requests start together, so the run lasts about as long as the slowest fault and not the
    // sum of them. They are added in table order, so requests[i] belongs to faults[i].
    for (const Fault& f : faults) requests.push_back(http.get(f.url));
    const test::WallClockRun run = wait_for(world, requests);
    ASSERT_TRUE(run.held) << "some request outlived its limits";
    for (std::size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(faults[i].name);
        EXPECT_FALSE(requests[i]->ok());
        // A failed request hands out no partial data, even where the server had sent some bytes,
        // as with the truncated and oversized bodies.
        EXPECT_TRUE(requests[i]->body().empty());
        EXPECT_NE(requests[i]->error().find(faults[i].error), std::string::npos) << requests[i]->error();
    }
}

TEST(HttpClient, RequestsStillRunningWhenTheWorldGoesEndAsFailed) {
    test::HttpsTestServer server;
    // Declared outside the block so that it outlives the world and the client, and can be examined
    // after both are gone.
    std::shared_ptr<const HttpRequest> request;
    {
        World world;
        HttpClient& http = world.system<HttpClient>();
        http.settings = test_settings(server);
        request = http.get(server.url("hang/a.txt"));
        // A single step lets the request get under way; the server does not answer this address,
        // so it is still running when the block ends.
        world.step(1.0f / 60.0f);
    }
    EXPECT_TRUE(request->done());
    EXPECT_FALSE(request->ok());
    EXPECT_FALSE(request->error().empty());
}

}  // namespace
}  // namespace bc
