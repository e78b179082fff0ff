#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/settings_store.h"
#include "run_program_helper.h"
#include "support/temp_dir.h"

// A fresh install played from the command line as a player would: the start-up and the
// language choice, the menu down to level 1, a look at the second rifle (too dear), the shop
// (too few coins for armour, a coin pack bought, then the armour), level 1 played by the bot,
// Next to level 2 and back to the menu. Next goes straight on or to the level selection by a
// draw; the script presses the level selection's buttons either way, and a press on a panel
// that is not shown does nothing.
namespace bc {
namespace {

constexpr const char* fresh_install_to_level_two = R"(# from the start-up to level 2 and back
1.5 press language_1_btn
1.7 press play_btn
1.9 press mission_0
2.1 press level_1
2.3 press next_weapon_btn
2.5 press buy_btn_2
2.7 press prev_weapon_btn
2.9 press weapons_next_btn
3.1 press tab_0
3.3 press offer_0
3.5 press pack_1_btn
3.8 press nec_ok_btn
4.0 press offer_0
4.3 press store_play_btn
# the bot wins level 1 well before this
20.0 press reward_ok_btn
20.5 press next_btn
23.0 press level_2
23.3 press weapons_next_btn
23.6 press store_play_btn
# and level 2 before this; the results' way back to the menu
56.0 press reward_ok_btn
56.5 press home_btn
)";

TEST(MenuPlay, AFreshInstallGoesThroughTheMenuRifleAndShopWinsLevelsOneAndTwoAndComesBack) {
    for (const char* seed : {"1", "2"}) {
        SCOPED_TRACE(seed);
        test::TempDir dir;
        const auto script = (dir.path() / "menu.txt").string();
        std::ofstream(script) << fresh_install_to_level_two;
        const auto report = (dir.path() / "report.json").string();
        const auto data = (dir.path() / "data").string();
        const test::ProgramRun run =
            test::run_program_with({"--headless", "--frames", "3600", "--seed", seed, "--data-dir", data, "--script",
                                    script, "--autoplay", "1", "--purchases", "approve", "--report", report});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("ending in scene 'main_menu'"), std::string::npos) << run.out;

        std::ifstream in(report);
        std::vector<nlohmann::json> missions;
        for (std::string line; std::getline(in, line);) missions.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(missions.size(), 2u) << "levels 1 and 2, once each";
        int earned = 0;
        for (int level : {1, 2}) {
            const nlohmann::json& result = missions[static_cast<std::size_t>(level - 1)];
            EXPECT_EQ(result.value("level", 0), level);
            EXPECT_EQ(result.value("mode", ""), "mission");
            EXPECT_TRUE(result.value("won", false)) << result.dump();
            earned += result.value("coins_earned", 0);
        }

        const SettingsStore store(SettingsStore::file_in(data));
        EXPECT_EQ(store.get_int("language_selected"), 1);
        EXPECT_EQ(store.get_int("levels_unlocked"), 3);
        // 10 to start with, a pack of 500 bought, armour for 325, and the two missions' coins.
        EXPECT_EQ(store.get_int("total_coins"), 10 + 500 - 325 + earned);
        EXPECT_EQ(store.get_string("purchase_ledger_1"), "credited coins_pack_1");
        // The armour served the first mission and was used up there.
        EXPECT_EQ(store.get_int("armour_selected"), -1);
        EXPECT_EQ(store.get_int("shield_0"), 0);
        // The second rifle was looked at, not bought; the first is still the one played.
        EXPECT_EQ(store.get_int("weapons_unlocked_2"), 0);
        EXPECT_EQ(store.get_int("weapon_sel_1"), 1);
        const std::string stars = store.get_string("stars_value1");
        EXPECT_EQ(stars[1] - '0', missions[0].value("stars_stored", -1));
        EXPECT_EQ(stars[2] - '0', missions[1].value("stars_stored", -1));
        EXPECT_EQ(store.get_string("Music", "absent"), "absent");
    }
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
