/*
 * Checks where the game data folder is looked for and what the failure message says. Each test
 * lays out an installed copy in a temporary folder and asks for the data with an override or with
 * an empty one. The override, when given, is the sole place searched; otherwise the folder is
 * derived from the program's path.
 */
#include "platform/services/game_data_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace bc {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// An installed copy under `prefix`: bin/brindlecrest and share/brindlecrest/levels.json.
fs::path install_under(const fs::path& prefix) {
    // The folders have to exist before the files are written, because an output stream does not
    // create them.
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "brindlecrest");
    std::ofstream(prefix / "bin" / "brindlecrest") << "program";
    std::ofstream(prefix / "share" / "brindlecrest" / "levels.json") << "{}";
    return prefix / "bin" / "brindlecrest";
}

// Returns the message of a GameDataNotFound, or "found" when nothing was thrown. Other exceptions
// pass through and fail the test.
std::string failure_of(const std::string& override_dir, const fs::path& program) {
    try {
        locate_game_data(override_dir, program, "levels.json");
    } catch (const GameDataNotFound& e) {
        return e.what();
    }
    return "found";
}

TEST(GameDataDirTest, AnInstalledProgramFindsTheDataOfItsOwnPrefix) {
    TempDir tmp;
    const fs::path program = install_under(tmp.path() / "prefix");
    EXPECT_EQ(locate_game_data("", program, "levels.json"), tmp.path() / "prefix" / "share" / "brindlecrest");
}

TEST(GameDataDirTest, TheOverrideDecidesAloneAndAWrongOneIsNamed) {
    TempDir tmp;
    const fs::path program = install_under(tmp.path() / "prefix");
    fs::create_directories(tmp.path() / "other");
    std::ofstream(tmp.path() / "other" / "levels.json") << "{}";
    EXPECT_EQ(locate_game_data((tmp.path() / "other").string(), program, "levels.json"), tmp.path() / "other");

    // A folder without the data stops the search, though the installed data is there.
    const std::string empty = tmp.path().string();
    // The temporary root has no levels.json of its own, only its subfolders do. The message has to
    // give the variable, its value and the full path of the missing file.
    EXPECT_EQ(failure_of(empty, program), "BC_DATA_DIR=" + empty + " is not the game data folder: " +
                                              (tmp.path() / "levels.json").string() + " is missing");
}

TEST(GameDataDirTest, NoDataBesideTheProgramSaysWhereItLooked) {
    TempDir tmp;
    const fs::path program = install_under(tmp.path() / "prefix");
    // Removes the data but leaves the program in place, so the lookup starts from a valid program
    // path and fails at the data alone.
    fs::remove_all(tmp.path() / "prefix" / "share");
    const std::string message = failure_of("", program);
    EXPECT_NE(message.find("game data not found: looked for " +
                           (tmp.path() / "prefix" / "share" / "brindlecrest" / "levels.json").string()),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("set BC_DATA_DIR"), std::string::npos) << message;
}

}  // namespace
}  // namespace bc
