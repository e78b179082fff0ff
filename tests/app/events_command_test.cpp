#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
    AnalyticsService analytics(dir.path(), log, [] { return sys_days{year{2016} / May / 28} + 9h + 30min + 250ms; });
    analytics.send_event("bc_Level_Start", {{"level_number", 1}});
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

TEST(EventsCommand, PrintsNothingWhenNoEventWasRecorded) {
    test::TempDir dir;
    const test::ProgramRun run = test::run_program_with({"events", "--data-dir", dir.path().string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace bc
