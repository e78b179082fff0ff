#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/settings_store.h"
#include "run_program_helper.h"
#include "support/temp_dir.h"

// A fresh install played from the command line as a player would: the start-up, the language
// choice, the menu down to level 1, the level played by the bot, and back to the menu.
namespace bc {
namespace {

constexpr const char* menu_to_level_one = R"(# from the start-up to level 1 and back
1.5 press language_1_btn
1.7 press play_btn
1.9 press mission_0
2.1 press level_1
2.3 press weapons_next_btn
2.5 press store_play_btn
# the bot wins level 1 well before this; the results' way back to the menu
20.0 press reward_ok_btn
20.5 press home_btn
)";

TEST(MenuPlay, AFreshInstallGoesThroughTheMenuToLevelOneWinsItAndComesBack) {
    test::TempDir dir;
    const auto script = (dir.path() / "menu.txt").string();
    std::ofstream(script) << menu_to_level_one;
    const auto report = (dir.path() / "report.json").string();
    const auto data = (dir.path() / "data").string();
    const test::ProgramRun run =
        test::run_program_with({"--headless", "--frames", "1500", "--seed", "1", "--data-dir", data, "--script", script,
                                "--autoplay", "1", "--report", report});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ending in scene 'main_menu'"), std::string::npos) << run.out;

    std::ifstream in(report);
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "no mission was played";
    const nlohmann::json result = nlohmann::json::parse(line);
    EXPECT_EQ(result.value("level", 0), 1);
    EXPECT_EQ(result.value("mode", ""), "mission");
    ASSERT_TRUE(result.value("won", false)) << line;
    EXPECT_FALSE(std::getline(in, line)) << "one mission only";

    const SettingsStore store(SettingsStore::file_in(data));
    EXPECT_EQ(store.get_int("language_selected"), 1);
    EXPECT_EQ(store.get_int("levels_unlocked"), 2);
    EXPECT_EQ(store.get_int("total_coins"), 10 + result.value("coins_earned", 0));
    EXPECT_EQ(store.get_string("stars_value1")[1] - '0', result.value("stars_stored", -1));
    EXPECT_EQ(store.get_string("Music", "absent"), "absent");
}

TEST(MenuPlay, QuittingFromTheMenuEndsTheRun) {
    test::TempDir dir;
    const auto script = (dir.path() / "quit.txt").string();
    std::ofstream(script) << "1.5 press language_1_btn\n1.7 press exit_btn\n1.9 press rate_quit_btn\n";
    const test::ProgramRun run = test::run_program_with(
        {"--headless", "--frames", "100000", "--data-dir", (dir.path() / "data").string(), "--script", script});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ran 115 frames, ending in scene 'main_menu'"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace bc
