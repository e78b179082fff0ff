#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/settings_store.h"
#include "support/temp_dir.h"
#include "run_program_helper.h"

namespace bc {
namespace {

using test::ProgramRun;
using test::run_program_with;

TEST(ProgramTest, HeadlessRunStopsAfterTheGivenFrames) {
    test::TempDir dir;
    const ProgramRun r = run_program_with({"--headless", "--frames", "30", "--seed", "7", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ran 30 frames,"), std::string::npos) << r.out;
}

TEST(ProgramTest, PrefsCommandWritesAndReadsTheStoreInTheDataDirectory) {
    test::TempDir dir;
    const std::string d = dir.path().string();
    EXPECT_EQ(run_program_with({"prefs", "set", "total_coins", "57", "--type", "int", "--data-dir", d}).status, 0);
    const ProgramRun get = run_program_with({"prefs", "get", "total_coins", "--data-dir", d});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "57\n");
    const ProgramRun list = run_program_with({"prefs", "list", "--data-dir", d});
    EXPECT_NE(list.out.find("total_coins\tint\t57"), std::string::npos) << list.out;
}

TEST(ProgramTest, BadCommandLinesFailWithAMessage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "-3"},
        {"--no-such-option"},
        {"prefs", "get"},
        {"prefs", "set", "key"},
        {"prefs", "drop", "key"},
        {"--headless", "--scene", "nowhere", "--frames", "1"},
    };
    test::TempDir dir;
    for (auto args : cases) {
        args.push_back("--data-dir");
        args.push_back(dir.path().string());
        const ProgramRun r = run_program_with(args);
        EXPECT_NE(r.status, 0) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
}

TEST(ProgramTest, AReportFileThatCannotBeWrittenFailsTheRunAndNamesTheFile) {
    test::TempDir dir;
    std::ofstream(dir.path() / "occupied") << "a file where a folder should be";
    const std::string under_a_file = (dir.path() / "occupied" / "report.json").string();
    const struct {
        std::string report;
        bool headless;
        bool runs;  // the file opens, and only writing to it fails
    } cases[] = {{under_a_file, true, false}, {under_a_file, false, false}, {"/dev/full", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report + (c.headless ? " headless" : " windowed"));
        std::vector<std::string> args{"--level", "1", "--autoplay", "0.9", "--seed", "1", "--data-dir",
                                      (dir.path() / "data").string(), "--report", c.report};
        if (c.headless) args.push_back("--headless");
        const ProgramRun r = run_program_with(args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.report), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("ran ") != std::string::npos, c.runs) << r.out;
    }
}

TEST(ProgramTest, BrokenLevelFileStopsTheGameWithItsMessage) {
    test::TempDir data;
    test::TempDir progress;
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"levels\": [", "levels.json: not valid JSON"},
        {R"({"levels": [{"level": 1, "type": "shooting_range", "player_start_pos": [0, 1, 0]}]})",
         "levels.json: level 1: require_score is missing"},
    };
    setenv("BC_DATA_DIR", data.path().c_str(), 1);
    for (const auto& c : cases) {
        std::ofstream(data.path() / "levels.json") << c.text;
        const ProgramRun r = run_program_with({"--headless", "--frames", "5", "--data-dir", progress.path().string()});
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    unsetenv("BC_DATA_DIR");
}

TEST(ProgramTest, FreshRunWritesTheFirstRunValuesAndReachesTheMenu) {
    test::TempDir dir;
    const ProgramRun r = run_program_with({"--headless", "--frames", "600", "--seed", "3", "--data-dir", dir.path().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ending in scene 'main_menu'"), std::string::npos) << r.out;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    EXPECT_EQ(store.get_int("total_coins"), 10);
    EXPECT_EQ(store.get_int("levels_unlocked"), 1);
    EXPECT_EQ(store.get_int("UserConsent"), 1);
    EXPECT_EQ(store.get_string("stars_value1"), std::string(101, '0'));
}

}  // namespace
}  // namespace bc
