#include <gtest/gtest.h>

#include <string>

#include "content/level_data.h"

namespace bc {
namespace {

const char* const good_level = R"({"level": 1, "type": "shooting_range", "player_start_pos": [0, 1.6, 0],
  "require_score": 15, "more_than_rings": 1, "total_bullets": 5, "save_bullets": 1, "total_time": 90,
  "star_time": 45, "more_than_value": 8, "boards": [{"position": [0, 1.5, 25], "size": 0.6}]})";

std::string with_level(const std::string& level) { return R"({"levels": [)" + level + "]}"; }

std::string error_of(const std::string& text) {
    try {
        parse_level_data(text, "levels.json");
    } catch (const LevelDataError& e) {
        return e.what();
    }
    return "";
}

TEST(LevelData, ShippedLevelsLoadAndEachCanBeWon) {
    const LevelData data = load_level_data(default_level_file());
    ASSERT_GE(data.levels.size(), 10u);
    for (const LevelRecord& level : data.levels) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        const int boards = static_cast<int>(level.boards.size());
        // Each board scores once, 11 at best, and takes one bullet.
        EXPECT_GE(boards * 11, level.require_score);
        EXPECT_GE(level.total_bullets, (level.require_score + 10) / 11);
        EXPECT_LE(level.star_time, level.total_time);
    }
    EXPECT_FALSE(data.battle_environments.empty());
}

TEST(LevelData, BrokenFilesNameTheFileTheLevelAndTheField) {
    std::string negative = good_level;
    negative.replace(negative.find("\"total_bullets\": 5"), 18, "\"total_bullets\": -2");
    std::string missing = good_level;
    missing.replace(missing.find("\"require_score\": 15,"), 20, "");
    std::string wrong_type = good_level;
    wrong_type.replace(wrong_type.find("\"total_time\": 90"), 16, "\"total_time\": \"long\"");
    std::string zero_score = good_level;
    zero_score.replace(zero_score.find("\"require_score\": 15"), 19, "\"require_score\": 0");
    std::string bad_board = good_level;
    bad_board.replace(bad_board.find("[0, 1.5, 25]"), 12, "[0, 1.5]");

    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"{\"levels\": [", "levels.json: not valid JSON"},
        {"[]", "levels.json: must hold an object"},
        {"{\"levels\": []}", "levels.json: \"levels\" must be a non-empty list"},
        {with_level(negative), "levels.json: level 1: total_bullets must be at least 1"},
        {with_level(missing), "levels.json: level 1: require_score is missing"},
        {with_level(wrong_type), "levels.json: level 1: total_time must be a number"},
        {with_level(zero_score), "levels.json: level 1: require_score must be at least 1"},
        {with_level(bad_board), "levels.json: level 1: boards[0]: position must be a list of 3 numbers"},
        {with_level(std::string(good_level) + "," + good_level), "levels.json: level 2: level must be 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of(c.text).rfind(c.message, 0), 0u) << "got: " << error_of(c.text) << "\nwanted: " << c.message;
    }
}

}  // namespace
}  // namespace bc
