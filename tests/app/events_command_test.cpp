/*
 * Checks the events command by recording events into a data directory and then running the program
 * on that same directory. The events come from the analytics service called directly, from a level
 * played by the bot, or not at all. A last test puts its own analytics settings beside the game
 * data, through an environment variable, and expects the game to refuse them at start-up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/level_data.h"
#include "platform/engine/log.h"
#include "platform/services/analytics_event_log.h"
#include "platform/services/analytics_service.h"
#include "run_program_helper.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

using namespace std::chrono;

TEST(EventsCommand, PrintsTheRecordedEventsOneALineAndNamesTheLinesItSkipped) {
    test::TempDir dir;
    Log log;
    // The clock is fixed, so the printed times can be compared exactly: 9 h, 30 min and 250 ms
    // into 28 May 2016 gives 2016-05-28T09:30:00.250Z.
    AnalyticsService analytics(dir.path(), log, [] { return sys_days{year{2016} / May / 28} + 9h + 30min + 250ms; });
    analytics.send_event("bc_Level_Start", {{"level_number", 1}});
    // Sent with b before a, yet expected as "a=1, b=-2": parameters are printed in name order.
    analytics.send_event("bc_Pair", {{"b", -2}, {"a", 1}});
    analytics.send_event("bc_Bare", {});
    std::ofstream(event_log_file_in(dir.path()), std::ios::app) << "{\"time\":\"2016-05-28T09:3";

    const test::ProgramRun run = test::run_program_with({"events", "--data-dir", dir.path().string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "2016-05-28T09:30:00.250Z  bc_Level_Start  level_number=1\n"
              "2016-05-28T09:30:00.250Z  bc_Pair  a=1, b=-2\n"
              "2016-05-28T09:30:00.250Z  bc_Bare\n");
    EXPECT_EQ(run.err, "events: events.jsonl line 4 is torn (the game stopped while writing it) and was skipped\n");
}

TEST(EventsCommand, ShowsWhatAPlayedLevelReported) {
    test::TempDir dir;
    const std::string data_dir = dir.path().string();
    const test::ProgramRun played = test::run_program_with(
        {"--headless", "--level", "1", "--autoplay", "0.9", "--seed", "1", "--data-dir", data_dir});
    ASSERT_EQ(played.status, 0) << played.err;
    const test::ProgramRun run = test::run_program_with({"events", "--data-dir", data_dir});
    // The newline in the searched text ends the number, so level 10 could not pass for level 1.
    EXPECT_EQ(run.status, 0);
    // The shipped build's account code comes first in every name.
    EXPECT_NE(run.out.find("_Level_Start  level_number=1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("_Level_Complete  level_number=1\n"), std::string::npos) << run.out;
}

TEST(EventsCommand, PrintsNothingWhenNoEventWasRecorded) {
    test::TempDir dir;
    const test::ProgramRun run = test::run_program_with({"events", "--data-dir", dir.path().string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// The shipped game data with an analytics.json of the test's own beside it.
class GameDataWithAnalyticsSettings {
public:
    // The folder is listed before the variable is set, so the links are made from the usual game
    // data and not from this new folder.
    explicit GameDataWithAnalyticsSettings(const std::string& settings) {
        for (const auto& entry : std::filesystem::directory_iterator(default_level_file().parent_path())) {
            std::filesystem::create_symlink(entry.path(), data.path() / entry.path().filename());
        }
        std::ofstream(data.path() / "analytics.json") << settings;
        setenv("BC_DATA_DIR", data.path().c_str(), 1);
    }
    // The body runs before `data` is destroyed, so the variable never outlives the folder it
    // points to.
    ~GameDataWithAnalyticsSettings() { unsetenv("BC_DATA_DIR"); }

    test::TempDir data;
};

TEST(AnalyticsSettingsFile, AnUnusableUploadAddressStopsTheGameNamingTheFile) {
    const GameDataWithAnalyticsSettings game(R"({"upload_url": "http://collect.example.com/events"})");
    test::TempDir progress;
    // The frame limit ends the run even if the address were accepted, so a failure shows as a
    // wrong status and not as a hang.
    const test::ProgramRun run =
        test::run_program_with({"--headless", "--frames", "5", "--data-dir", progress.path().string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("analytics.json: \"upload_url\" must be an https address"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace bc
