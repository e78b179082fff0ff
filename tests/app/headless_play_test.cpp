#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/level_data.h"
#include "platform/services/settings_store.h"
#include "support/temp_dir.h"
#include "run_program_helper.h"

// Whole missions played headless from the command line: the bot and scripts fire the real
// rifle through the input path, and the report file tells how each mission ended.
namespace bc {
namespace {

struct PlayedRun {
    int status = 0;
    std::string err;
    std::string report;  // the report file's bytes
};

PlayedRun play(int level, const std::vector<std::string>& driver, int seed) {
    test::TempDir dir;
    const auto report = (dir.path() / "report.json").string();
    std::vector<std::string> args{"--headless", "--level", std::to_string(level), "--seed", std::to_string(seed),
                                  "--data-dir", (dir.path() / "data").string(), "--report", report};
    args.insert(args.end(), driver.begin(), driver.end());
    const test::ProgramRun run = test::run_program_with(std::move(args));
    PlayedRun r;
    r.status = run.status;
    r.err = run.err;
    std::ifstream in(report);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    r.report = bytes.str();
    return r;
}

// The one mission a directly played level reports.
nlohmann::json outcome(const PlayedRun& r) {
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.report);
    std::string line;
    std::vector<nlohmann::json> missions;
    while (std::getline(lines, line)) missions.push_back(nlohmann::json::parse(line));
    EXPECT_EQ(missions.size(), 1u) << r.report;
    return missions.empty() ? nlohmann::json::object() : missions.front();
}

int shipped_levels() { return static_cast<int>(load_level_data(default_level_file()).levels.size()); }

std::vector<std::string> autoplay(float skill) { return {"--autoplay", std::to_string(skill)}; }

// Taps start, turns the view up to the sky and fires every bullet there.
constexpr const char* miss_script = R"(# miss on purpose
0.5 press tap_to_start
1.0 drag 640 200 640 700 1.0
2.5 drag 640 200 640 700 1.0
)";

std::string write_miss_script(const test::TempDir& dir) {
    const auto file = (dir.path() / "miss.txt").string();
    std::ofstream out(file);
    out << miss_script;
    for (int shot = 0; shot < 40; ++shot) out << 5.0 + 2.0 * shot << " press shoot_btn\n";
    return file;
}

// Runs the program in a child process whose files may not grow past `limit` bytes, as on a
// disk that is full; returns its exit status and what it printed on stderr.
test::ProgramRun run_on_a_full_disk(rlim_t limit, std::vector<std::string> args) {
    int ends[2];
    if (pipe(ends) != 0) return {-1, "", "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit full{limit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(100);
        const test::ProgramRun run = test::run_program_with(std::move(args));
        if (write(ends[1], run.err.data(), run.err.size()) < 0) _exit(101);
        _exit(run.status);
    }
    close(ends[1]);
    test::ProgramRun run;
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(HeadlessPlay, SkilledBotWinsEveryShippedLevel) {
    const int levels = shipped_levels();
    for (int seed : {1, 2, 3}) {
        for (int level = 1; level <= levels; ++level) {
            const auto result = outcome(play(level, autoplay(0.9f), seed));
            EXPECT_TRUE(result.value("won", false)) << "level " << level << " seed " << seed << ": " << result.dump();
            if (result.value("won", false)) {
                EXPECT_GE(result["score"].get<int>(), result["required_score"].get<int>());
                EXPECT_GT(result["coins_earned"].get<int>(), 0);
                EXPECT_GE(result["stars_stored"].get<int>(), 1);
                EXPECT_TRUE(result.value("stored", false));
            }
        }
    }
}

TEST(HeadlessPlay, ClumsyBotLosesSomeLevels) {
    int losses = 0;
    const int levels = shipped_levels();
    for (int seed : {1, 2}) {
        for (int level = 1; level <= levels; ++level) {
            if (!outcome(play(level, autoplay(0.2f), seed)).value("won", true)) ++losses;
        }
    }
    EXPECT_GT(losses, 0);
}

TEST(HeadlessPlay, FiringAtTheSkyLosesLevelOne) {
    test::TempDir dir;
    const auto result = outcome(play(1, {"--script", write_miss_script(dir)}, 4));
    EXPECT_EQ(result.value("level", 0), 1);
    EXPECT_EQ(result.value("mode", ""), "mission");
    EXPECT_FALSE(result.value("won", true));
    EXPECT_EQ(result.value("score", -1), 0);
    EXPECT_EQ(result.value("coins_earned", -1), 0);
    EXPECT_EQ(result.value("stars_stored", -1), 0);
}

// Every island level kills a player who taps start and never fires, and the report says so.
TEST(HeadlessPlay, SoldiersKillAPlayerWhoNeverFires) {
    test::TempDir dir;
    const auto script = (dir.path() / "idle.txt").string();
    std::ofstream(script) << "0.5 press tap_to_start\n";
    int islands = 0;
    for (const LevelRecord& level : load_level_data(default_level_file()).levels) {
        if (level.level_type != 0) continue;
        ++islands;
        const auto result = outcome(play(level.level, {"--script", script}, 1));
        EXPECT_FALSE(result.value("won", true)) << "level " << level.level;
        EXPECT_TRUE(result.value("player_dead", false)) << "level " << level.level << ": " << result.dump();
        EXPECT_GT(result.value("time_left", 0.0), 0.0) << "killed before the time ran out";
    }
    EXPECT_GE(islands, 10);
    // A range level has nobody firing back: the player is never reported dead.
    EXPECT_FALSE(outcome(play(1, {"--script", write_miss_script(dir)}, 4)).contains("player_dead"));
}

TEST(HeadlessPlay, SameSeedAndInputGiveByteIdenticalReports) {
    test::TempDir dir;
    const auto script = write_miss_script(dir);
    const std::vector<std::vector<std::string>> drivers{{"--script", script}, autoplay(0.5f)};
    for (const auto& driver : drivers) {
        const PlayedRun first = play(2, driver, 11);
        const PlayedRun second = play(2, driver, 11);
        ASSERT_FALSE(first.report.empty()) << first.err;
        EXPECT_EQ(first.report, second.report);
    }
}

}  // namespace
}  // namespace bc

namespace bc {
namespace {

TEST(HeadlessPlay, AFullDiskIsToldAndTheReportSaysTheResultsWereNotStored) {
    test::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    // A first run sets the store up while the disk still has room.
    ASSERT_EQ(test::run_program_with({"--headless", "--frames", "600", "--seed", "1", "--data-dir", data}).status, 0);
    const auto report = (dir.path() / "report.json").string();
    // Room for the report's line, none for the store's journal.
    const test::ProgramRun run = run_on_a_full_disk(
        4096, {"--headless", "--level", "1", "--seed", "1", "--data-dir", data, "--report", report, "--autoplay", "0.9"});

    EXPECT_NE(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("could not be saved"), std::string::npos) << run.err;
    std::ifstream in(report);
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << run.err;
    const nlohmann::json result = nlohmann::json::parse(line);
    EXPECT_TRUE(result.value("won", false)) << line;
    EXPECT_FALSE(result.value("stored", true)) << line;
    const SettingsStore on_disk(SettingsStore::file_in(data));
    EXPECT_EQ(on_disk.get_int("levels_unlocked"), 1);
    EXPECT_EQ(on_disk.get_int("total_coins"), 10);
}

}  // namespace
}  // namespace bc
