#include "platform/services/analytics_service.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/services/analytics_event_log.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

// 28 May 2016, 09:04:05.007 UTC, one millisecond later at every event.
AnalyticsService::Clock ticking_clock() {
    auto now = std::make_shared<system_clock::time_point>(sys_days{year{2016} / May / 28} + 9h + 4min + 5s + 7ms);
    return [now] {
        const auto at = *now;
        *now += 1ms;
        return at;
    };
}

std::string file_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void append_text(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

std::vector<std::string> names(const EventLogRead& read) {
    std::vector<std::string> found;
    for (const LoggedEvent& logged : read.events) found.push_back(logged.event.name);
    return found;
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    test::TempDir dir;
    Log log;
    AnalyticsService analytics{dir.path(), log, ticking_clock()};
};

TEST_F(AnalyticsServiceTest, EachEventIsOneJsonLineWithItsUtcTimeNameAndParameters) {
    analytics.send_event("bc_Level_Start", {{"level_number", 1}});
    analytics.send_event("bc_For_Unity", {{"_Ad_count", -2147483647 - 1}, {"b", 2147483647}});

    EXPECT_EQ(file_text(dir.path() / "events.jsonl"),
              "{\"time\":\"2016-05-28T09:04:05.007Z\",\"name\":\"bc_Level_Start\",\"parameters\":{\"level_number\":1}}\n"
              "{\"time\":\"2016-05-28T09:04:05.008Z\",\"name\":\"bc_For_Unity\","
              "\"parameters\":{\"_Ad_count\":-2147483648,\"b\":2147483647}}\n");
    const EventLogRead read = read_event_log(analytics.file());
    ASSERT_EQ(read.events.size(), 2u);
    EXPECT_EQ(read.events[1].event.time, "2016-05-28T09:04:05.008Z");
    EXPECT_EQ(read.events[1].event.parameters.at("_Ad_count"), -2147483647 - 1);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.end_offset, fs::file_size(analytics.file()));
    EXPECT_EQ(analytics.recorded(), 2u);
}

TEST_F(AnalyticsServiceTest, NamesThatNeedEscapingOrAreNotUtf8StayOnOneReadableLine) {
    analytics.send_event("a\"b\nc\\d", {{"x\ny", 1}});
    analytics.send_event(std::string("bad \xff byte"), {});
    const EventLogRead read = read_event_log(analytics.file());
    ASSERT_EQ(read.events.size(), 2u);
    EXPECT_EQ(read.events[0].event.name, "a\"b\nc\\d");
    EXPECT_EQ(read.events[0].event.parameters.at("x\ny"), 1);
    EXPECT_EQ(read.events[1].event.name, "bad \xEF\xBF\xBD byte");
    EXPECT_TRUE(read.problems.empty());
}

TEST_F(AnalyticsServiceTest, ATornLastLineIsSkippedAndReportedAndTheNextEventStartsALineOfItsOwn) {
    analytics.send_event("first", {{"n", 1}});
    // The game was killed in the middle of writing the second event.
    append_text(analytics.file(), "{\"name\":\"sec");
    const EventLogRead torn = read_event_log(analytics.file());
    EXPECT_EQ(names(torn), std::vector<std::string>{"first"});
    ASSERT_EQ(torn.problems.size(), 1u);
    EXPECT_EQ(torn.problems[0], "events.jsonl line 2 is torn (the game stopped while writing it) and was skipped");

    AnalyticsService after_restart(dir.path(), log, ticking_clock());
    after_restart.send_event("third", {{"n", 3}});
    const EventLogRead read = read_event_log(analytics.file());
    EXPECT_EQ(names(read), (std::vector<std::string>{"first", "third"}));
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0], "events.jsonl line 2 is damaged and was skipped");
}

TEST_F(AnalyticsServiceTest, LinesThatAreNoEventAreSkippedOneByOne) {
    analytics.send_event("first", {});
    for (const char* hostile : {"[1,2]", "{\"time\":\"t\",\"name\":\"n\",\"parameters\":{\"a\":1.5}}",
                                "{\"time\":\"t\",\"name\":\"n\",\"parameters\":{\"a\":4294967296}}",
                                "{\"time\":1,\"name\":\"n\",\"parameters\":{}}", "{\"name\":\"n\"}", "\x01\x02"}) {
        append_text(analytics.file(), std::string(hostile) + "\n");
    }
    append_text(analytics.file(), "\n\n");
    // A line far longer than any event (a file filled by something else) is passed over.
    append_text(analytics.file(), std::string(300 * 1024, '{') + "\n");
    analytics.send_event("last", {});
    const EventLogRead read = read_event_log(analytics.file());
    EXPECT_EQ(names(read), (std::vector<std::string>{"first", "last"}));
    ASSERT_EQ(read.problems.size(), 7u);
    EXPECT_EQ(read.problems[6], "events.jsonl line 10 is too long for an event and was skipped");
    EXPECT_EQ(read.end_offset, fs::file_size(analytics.file()));
}

TEST_F(AnalyticsServiceTest, ReadingFromAnOffsetTakesUpToTheEventsAskedFor) {
    for (int i = 0; i < 5; ++i) analytics.send_event("e" + std::to_string(i), {});
    const EventLogRead first = read_event_log(analytics.file(), 0, 2);
    EXPECT_EQ(names(first), (std::vector<std::string>{"e0", "e1"}));
    EXPECT_EQ(first.end_offset, first.events[1].end_offset);
    const EventLogRead rest = read_event_log(analytics.file(), first.end_offset);
    EXPECT_EQ(names(rest), (std::vector<std::string>{"e2", "e3", "e4"}));
    EXPECT_TRUE(read_event_log(analytics.file(), rest.end_offset).events.empty());
    EXPECT_TRUE(read_event_log(dir.path() / "none.jsonl").events.empty());
}

TEST_F(AnalyticsServiceTest, AFullDiskLosesTheNewEventOnlyAndIsLoggedOnce) {
    fs::create_symlink("/dev/full", analytics.file());
    analytics.send_event("lost", {});
    analytics.send_event("lost too", {});
    EXPECT_NE(analytics.problem().find("No space left on device"), std::string::npos) << analytics.problem();
    EXPECT_EQ(log.count("the event was not recorded"), 1);
    EXPECT_EQ(analytics.recorded(), 0u);

    fs::remove(analytics.file());
    analytics.send_event("kept", {});
    EXPECT_EQ(analytics.problem(), "");
    EXPECT_TRUE(log.contains("analytics: events are recorded again"));
    EXPECT_EQ(names(read_event_log(analytics.file())), std::vector<std::string>{"kept"});
}

// The disk fills up in the middle of an event's line (a file size limit stands in for the
// full disk): the part that got in is taken out again, and the earlier events are untouched.
TEST_F(AnalyticsServiceTest, AnEventCutShortByTheDiskLeavesTheEarlierLinesWhole) {
    analytics.send_event("before", {{"n", 1}});
    const std::string before = file_text(analytics.file());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = before.size() + 20;
        const rlimit size_limit{limit, limit};
        setrlimit(RLIMIT_FSIZE, &size_limit);
        Log child_log;
        AnalyticsService writer(dir.path(), child_log, ticking_clock());
        writer.send_event("an event name long enough to pass the limit", {{"n", 2}});
        _exit(writer.problem().find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(file_text(analytics.file()), before);
    analytics.send_event("after", {});
    EXPECT_EQ(names(read_event_log(analytics.file())), (std::vector<std::string>{"before", "after"}));
}

TEST(UtcTimeText, IsIso8601WithMillisecondsInUtc) {
    EXPECT_EQ(utc_time_text(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(utc_time_text(sys_days{year{2016} / May / 27} + 23h + 59min + 59s + 999ms), "2016-05-27T23:59:59.999Z");
    EXPECT_EQ(utc_time_text(system_clock::time_point{} - 1ms), "1969-12-31T23:59:59.999Z");
}

}  // namespace
}  // namespace bc
