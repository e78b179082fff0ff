/*
 * Runs the program with battle arguments and judges it from outside, by its exit status, its
 * printed text and the JSON report it leaves. A helper gives each run a new temporary directory
 * and reads the report back while that directory is still in scope, so the tests share no progress
 * and need no order. The last test goes only as far as the option parser and plays nothing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_program_helper.h"
#include "support/temp_dir.h"

// Battles played headless from the command line: --battle presses the menu's battle button,
// the matchmaking show runs, and the bot plays the player's turns against the opponent.
namespace bc {
namespace {

struct BattleRun {
    int status = 0;
    std::string out;
    std::string err;
    std::string report;  // the report file's bytes
};

// The fixed arguments come first and `extra` after them. When the run wrote no report, the stream
// fails to open, nothing is copied and `report` comes back as an empty string, which the test
// without a network relies on.
BattleRun battle(std::vector<std::string> extra, int seed = 7) {
    test::TempDir dir;
    const auto report = (dir.path() / "report.json").string();
    std::vector<std::string> args{"--headless", "--battle", "--seed", std::to_string(seed),
                                  "--data-dir", (dir.path() / "data").string(), "--report", report};
    args.insert(args.end(), extra.begin(), extra.end());
    test::ProgramRun run = test::run_program_with(std::move(args));
    std::ifstream in(report);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return {run.status, std::move(run.out), std::move(run.err), bytes.str()};
}

TEST(BattlePlay, TheBotPlaysABattleFromTheMenusButtonToTheEndPanel) {
    const BattleRun r = battle({"--autoplay", "0.9"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ending in scene '1'"), std::string::npos) << "the run ends on the battle's end panel: " << r.out;
    std::istringstream lines(r.report);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << "no battle reported";
    EXPECT_FALSE(std::getline(lines, line)) << "one line for the one battle";
    // The failed second getline has emptied `line`, so the whole report is parsed instead; its
    // closing newline is mere whitespace to the parser.
    const nlohmann::json j = nlohmann::json::parse(r.report);
    EXPECT_EQ(j["mode"], "battle");
    const auto player = j["player_turns"].get<std::vector<int>>();
    const auto opponent = j["opponent_turns"].get<std::vector<int>>();
    ASSERT_EQ(player.size(), 3u) << "three rounds a side";
    ASSERT_EQ(opponent.size(), 3u);
    int player_total = 0;
    for (int score : player) {
        EXPECT_GE(score, 1) << "a sure bot hits the board every turn";
        player_total += score;
    }
    int opponent_total = 0;
    for (int score : opponent) opponent_total += score;
    EXPECT_EQ(j["player_total"], player_total);
    EXPECT_EQ(j["opponent_total"], opponent_total);
    // The result is worked out again from the turns rather than taken from the reported totals:
    // turns of 5, 7 and 6 against 4, 6 and 7 make 18 to 17, so "won".
    const char* result = player_total > opponent_total ? "won" : player_total < opponent_total ? "lost" : "tie";
    EXPECT_EQ(j["result"], result);
    EXPECT_EQ(j["coins_earned"], 10) << "the battle's 20 s halved";
    EXPECT_EQ(j["stored"], true);
}

TEST(BattlePlay, TheSameSeedGivesTheSameBattleByteForByte) {
    for (const char* platform : {"android", "desktop"}) {
        const BattleRun first = battle({"--autoplay", "0.5", "--platform", platform}, 11);
        const BattleRun second = battle({"--autoplay", "0.5", "--platform", platform}, 11);
        ASSERT_EQ(first.status, 0) << first.err;
        // Two runs that both failed to report would compare equal as empty strings, so this has to
        // hold for the next check to mean anything.
        EXPECT_FALSE(first.report.empty());
        EXPECT_EQ(first.report, second.report) << platform;
    }
}

TEST(BattlePlay, WithoutANetworkTheBattleCannotStartAndTheRunSaysSo) {
    const BattleRun r = battle({"--network", "off", "--autoplay", "0.9"});
    EXPECT_EQ(r.status, 6);
    EXPECT_NE(r.err.find("no network, so no battle can start"), std::string::npos) << r.err;
    EXPECT_TRUE(r.report.empty());
}

TEST(BattlePlay, ABattleAndALevelCannotBothBeAskedFor) {
    const test::ParsedOptions both = test::parse_with({"--battle", "--level", "3"});
    // `code` is filled only when parsing ends the program; it must be tested before it is
    // dereferenced below.
    ASSERT_TRUE(both.code);
    EXPECT_EQ(*both.code, 2);
    EXPECT_NE(both.err.find("--battle and --level"), std::string::npos) << both.err;
    const test::ParsedOptions plain = test::parse_with({"--battle"});
    ASSERT_FALSE(plain.code) << plain.err;
    EXPECT_EQ(plain.options.network, "on") << "a battle sees a network unless told otherwise";
    EXPECT_EQ(test::parse_with({"--battle", "--network", "off"}).options.network, "off");
}

}  // namespace
}  // namespace bc
