/*
 * Feeds level files to the parser and checks both the records it returns and the wording of its
 * refusals. Two JSON texts, good_level and island_level, serve as valid starting points; helpers
 * change one thing in them, and expect_errors compares the start of each message with the file,
 * level, list entry and field it should name. The shipped levels are loaded as well, once as they
 * are and once pushed to the largest values allowed. The last case covers files that fail before
 * their content is parsed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/level_data.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

// The edits in good_level_with search this text literally, so its spacing and numbers are part of
// what the cases depend on. Changing "total_bullets": 5 here, for example, means changing the case
// that replaces it.
const char* const good_level = R"({"level": 1, "type": "shooting_range", "player_start_pos": [0, 1.6, 0],
  "require_score": 15, "more_than_rings": 1, "total_bullets": 5, "save_bullets": 1, "total_time": 90,
  "star_time": 45, "more_than_value": 8, "boards": [{"position": [0, 1.5, 25], "size": 0.6}],
  "blockers": [{"position": [0, 0.4, 15], "size": [4, 0.8, 0.4]}], "enemies": [{"position": [0, 0, 30], "kind": 0}]})";

// Only joins text, without parsing it, so the level may be broken JSON or several levels separated
// by commas.
std::string with_level(const std::string& level) { return R"({"levels": [)" + level + "]}"; }

// The good level with `text` put in place of the first `from`.
std::string good_level_with(const std::string& from, const std::string& text) {
    // `from` has to occur in the level: if it does not, find returns npos and replace throws
    // std::out_of_range, which fails the test instead of quietly trying the unchanged level. Only
    // the first match is replaced, so "size": 0.6 touches the board and leaves the blocker's size
    // alone.
    std::string level = good_level;
    level.replace(level.find(from), from.size(), text);
    return with_level(level);
}

// An empty result means that the text was accepted. Just LevelDataError is caught, so an exception
// of another type, such as one escaping from the JSON library, fails the calling test.
std::string error_of(const std::string& text) {
    try {
        parse_level_data(text, "levels.json");
    } catch (const LevelDataError& e) {
        return e.what();
    }
    return "";
}

struct Case {
    std::string text;
    std::string message;  // how the error starts
};

void expect_errors(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const std::string got = error_of(c.text);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the message is free to change. An accepted text gives "", which
        // cannot start with a non-empty message and so fails as well.
        EXPECT_EQ(got.rfind(c.message, 0), 0u) << "got: " << got << "\nwanted: " << c.message;
    }
}

TEST(LevelData, ShippedLevelsLoadAndEachCanBeWon) {
    const LevelData data = load_level_data(default_level_file());
    ASSERT_GE(data.levels.size(), 10u);
    for (const LevelRecord& level : data.levels) {
        // Adds the level's number to each failure below, since one loop checks them all.
        SCOPED_TRACE("level " + std::to_string(level.level));
        // Each board and each enemy's ring target scores once, 11 at best, and takes one
        // bullet; every wave brings at least 3 more soldiers.
        const int waves = level.waves ? level.waves->max_waves * 3 : 0;
        // A level with 2 boards, 3 enemies and 2 waves counts 5 + 2 * 3 = 11 targets, worth 121
        // points at best. A required score above that could not be reached.
        const int targets = static_cast<int>(level.boards.size() + level.enemies.size()) + waves;
        EXPECT_GE(targets * 11, level.require_score);
        // Adding 10 before dividing by 11 rounds up: a score of 60 gives 70 / 11 = 6 bullets,
        // because five perfect shots make only 55.
        EXPECT_GE(level.total_bullets, (level.require_score + 10) / 11);
        // A star time longer than the level itself would be earned by anyone who finishes.
        EXPECT_LE(level.star_time, level.total_time);
    }
    EXPECT_FALSE(data.battle_environments.empty());
}

// Levels as a designer may change them: windy, with every kind of blocker, and as far, large
// and long as the game can use.
TEST(LevelData, ShippedLevelsStillLoadWhenWindyWithEveryBlockerKindAndAtTheLimits) {
    std::ifstream in(default_level_file());
    // The shipped file is edited as plain JSON and parsed again, so the changes pass through the
    // same checks as a designer's would.
    nlohmann::json doc = nlohmann::json::parse(in);
    const char* kinds[] = {"blocker", "building_blocker", "wall"};
    for (nlohmann::json& level : doc["levels"]) {
        level["is_wind"] = true;
        int k = 0;
        // The counter starts afresh in each level, so the first three blockers of a level get the
        // three kinds in turn.
        for (nlohmann::json& blocker : level["blockers"]) blocker["kind"] = kinds[k++ % 3];
    }
    nlohmann::json& last = doc["levels"].back();
    // These values sit exactly on the limits that ValuesOutsideWhatALevelCanUseAreRefusedByName
    // tests from the other side, such as 3600 for the time and 500 for the bullets. Together the
    // two cases pin down that the limits are inclusive.
    last["total_time"] = 3600;
    last["total_bullets"] = 500;
    last["rot_x_limits"] = {360, -360, 0};
    // A corner position, a full negative turn and the largest size in one board; the blocker after
    // it combines the largest and the smallest side, 500 and 0.01.
    last["boards"].push_back({{"position", {-2000, 0, 2000}}, {"rotation", {0, -360, 0}}, {"size", 50}});
    last["blockers"].push_back({{"position", {2000, 0, -2000}}, {"size", {500, 500, 0.01}}, {"kind", "blocker"}});
    const LevelData data = parse_level_data(doc.dump(), "levels.json");
    EXPECT_TRUE(data.levels.front().is_wind);
    EXPECT_FLOAT_EQ(data.levels.back().total_time, 3600.0f);
    // The appended board comes back as the last one, so the order in the file is kept.
    EXPECT_FLOAT_EQ(data.levels.back().boards.back().size, 50.0f);
    EXPECT_EQ(data.levels.back().blockers.back().kind, "blocker");
}

// A message leads from the outside in: the file, the level, the list entry counted from 0, then
// the field. The level's number is its position in the list, counted from 1, and not what the
// level says of itself: a second copy of good_level is reported as level 2 although it holds
// "level": 1.
TEST(LevelData, BrokenFilesNameTheFileTheLevelAndTheField) {
    // A double ends near 1.8e308, so 1e400 is well-formed JSON that no double can hold, and it
    // must be reported as out of range with its field. Repeated names are refused instead of
    // letting the last one win. A name of 5000 characters is cut to 60 and dots, which keeps the
    // message readable, and 40 nested brackets must run into the depth limit.
    expect_errors({
        {"{\"levels\": [", "levels.json: not valid JSON"},
        {"[]", "levels.json: must hold an object"},
        {"{\"levels\": []}", "levels.json: \"levels\" must be a non-empty list"},
        {good_level_with("\"total_bullets\": 5", "\"total_bullets\": -2"), "levels.json: level 1: total_bullets must be at least 1"},
        {good_level_with("\"require_score\": 15,", ""), "levels.json: level 1: require_score is missing"},
        {good_level_with("\"total_time\": 90", "\"total_time\": \"long\""), "levels.json: level 1: total_time must be a number"},
        {good_level_with("\"require_score\": 15", "\"require_score\": 0"), "levels.json: level 1: require_score must be at least 1"},
        {good_level_with("[0, 1.5, 25]", "[0, 1.5]"), "levels.json: level 1: boards[0]: position must be a list of 3 numbers"},
        {with_level(std::string(good_level) + "," + good_level), "levels.json: level 2: level must be 2"},
        // Numbers beyond a double, found while parsing, and syntax errors inside a level.
        {good_level_with("\"total_time\": 90", "\"total_time\": 1e400"), "levels.json: level 1: total_time is out of range"},
        {good_level_with("\"size\": 0.6", "\"size\": -1e999"), "levels.json: level 1: boards[0]: size is out of range"},
        {good_level_with("[0, 1.5, 25]", "[0, 1.5, 1e400]"), "levels.json: level 1: boards[0]: position is out of range"},
        {good_level_with("\"save_bullets\": 1", "\"save_bullets\": 1 2"), "levels.json: level 1: not valid JSON after save_bullets"},
        {with_level(std::string(good_level) + ",{\"level\": 2, \"boards\": [{\"size\": tru}]}"),
         "levels.json: level 2: boards[0]: size: not valid JSON"},
        {"{\"levels\": [], \"levels\": []}", "levels.json: levels is given twice"},
        {good_level_with("\"total_time\": 90", "\"total_time\": 90, \"total_time\": 10"), "levels.json: level 1: total_time is given twice"},
        {good_level_with("\"size\": 0.6", "\"size\": 0.6, \"size\": 0.6"), "levels.json: level 1: boards[0]: size is given twice"},
        {"{\"levels\": " + std::string(40, '[') + std::string(40, ']') + "}", "levels.json: level 1: nested more than"},
        {"{\"" + std::string(5000, 'k') + "\": 1, \"" + std::string(5000, 'k') + "\": 2}",
         "levels.json: " + std::string(60, 'k') + "... is given twice"},
    });
}

TEST(LevelData, ValuesOutsideWhatALevelCanUseAreRefusedByName) {
    // Sets one field of the level itself, adding it if good_level lacks it, as with rot_x_limits.
    // Each call parses a new copy, so the cases do not affect one another.
    const auto field = [](const std::string& name, const nlohmann::json& value) {
        nlohmann::json level = nlohmann::json::parse(good_level);
        level[name] = value;
        return with_level(level.dump());
    };
    // Does the same inside the first entry of a list, which is why the messages name index 0.
    const auto item = [](const std::string& list, const std::string& name, const nlohmann::json& value) {
        nlohmann::json level = nlohmann::json::parse(good_level);
        level[list][0][name] = value;
        return with_level(level.dump());
    };
    nlohmann::json many_boards = nlohmann::json::parse(good_level);
    // The level has one board already, so 50 more make 51, one above the limit.
    for (int i = 0; i < 50; ++i) many_boards["boards"].push_back(many_boards["boards"][0]);
    std::string many_levels = R"({"levels": [)";
    for (int i = 1; i <= 91; ++i) {
        nlohmann::json level = nlohmann::json::parse(good_level);
        // Each copy gets its proper number, which leaves the count of 91 as the one thing wrong
        // with the file.
        level["level"] = i;
        many_levels += (i > 1 ? "," : "") + level.dump();
    }
    many_levels += "]}";
    // The largest unsigned 64-bit number. Narrowed to a signed type it would become -1, which is a
    // kind the parser accepts, so the range has to be checked before any conversion. The case with
    // 4294967295 tests the same for 32 bits, and 2147483648 in require_score is one more than a
    // 32-bit int can hold.
    const std::uint64_t beyond_int64 = 18446744073709551615u;
    expect_errors({
        {field("total_time", 1e6), "levels.json: level 1: total_time must be at most 3600"},
        {field("star_time", -1), "levels.json: level 1: star_time must be at least 0"},
        {field("total_bullets", 1000000), "levels.json: level 1: total_bullets must be at most 500"},
        {field("save_bullets", 501), "levels.json: level 1: save_bullets must be at most 500"},
        {field("more_than_rings", 501), "levels.json: level 1: more_than_rings must be at most 500"},
        {field("require_score", 2147483648ll), "levels.json: level 1: require_score must be at most 10000"},
        {field("number_of_rounds", 101), "levels.json: level 1: number_of_rounds must be at most 100"},
        {field("player_start_pos", {0, 1e6, 0}), "levels.json: level 1: player_start_pos must hold numbers from -2000 to 2000"},
        {field("rot_x_limits", {720, -30, 0}), "levels.json: level 1: rot_x_limits must hold numbers from -360 to 360"},
        {field("anchor", {{"position", {1e6, 0, 0}}}), "levels.json: level 1: anchor: position must hold numbers from -2000 to 2000"},
        {item("boards", "size", 1e6), "levels.json: level 1: boards[0]: size must be at most 50"},
        {item("boards", "position", {0, 0, 1e6}), "levels.json: level 1: boards[0]: position must hold numbers from -2000 to 2000"},
        {item("boards", "rotation", {0, 1e6, 0}), "levels.json: level 1: boards[0]: rotation must hold numbers from -360 to 360"},
        {item("blockers", "size", {1e6, 1e6, 1e6}), "levels.json: level 1: blockers[0]: size must hold numbers from 0.01 to 500"},
        {item("blockers", "size", {4, 0, 1}), "levels.json: level 1: blockers[0]: size must hold numbers from 0.01 to 500"},
        {item("enemies", "kind", beyond_int64), "levels.json: level 1: enemies[0]: kind must be at most 999"},
        {item("enemies", "kind", 4294967295u), "levels.json: level 1: enemies[0]: kind must be at most 999"},
        {item("enemies", "kind", -2), "levels.json: level 1: enemies[0]: kind must be at least -1"},
        {with_level(many_boards.dump()), "levels.json: level 1: boards must hold at most 50 entries"},
        {many_levels, "levels.json: \"levels\" must hold at most 90 levels"},
    });
}

// Valid as it stands, and uneven on purpose for the checks: the first path sets every option and
// the second gives just one point, so its other values show the defaults. The second enemy carries
// a mounted weapon, and the third has a kind that is not known.
const char* const island_level = R"({"level": 1, "type": "island", "player_start_pos": [0, 1.6, 0],
  "require_score": 15, "more_than_rings": 1, "total_bullets": 5, "save_bullets": 1, "total_time": 90,
  "star_time": 45, "more_than_value": 8, "alarm_after": 12,
  "paths": [{"points": [[0, 0, 40], [5, 0, 40], [5, 2, 45]], "mode": "back_and_forth", "speed": 3, "follow_height": true},
            {"points": [[1, 0, 30]]}],
  "boards": [{"position": [0, 1.5, 25], "path": 1}],
  "enemies": [{"position": [0, 0, 30], "kind": 0, "path": 0},
              {"position": [9, 0, 60], "kind": 2, "weapon": {"has_rocket": true, "fire_rate": 0.4, "min_distance": 250}},
              {"position": [4, 0, 60], "kind": 7}],
  "waves": {"min_enemies": 1, "max_waves": 3, "max_of_wave": 6}})";

TEST(LevelData, IslandLevelsGiveTheirPathsWavesMountedWeaponsAndAlarm) {
    const LevelRecord level = parse_level_data(with_level(island_level), "levels.json").levels.front();
    ASSERT_EQ(level.paths.size(), 2u);
    EXPECT_EQ(level.paths[0].points.size(), 3u);
    EXPECT_TRUE(level.paths[0].back_and_forth);
    EXPECT_TRUE(level.paths[0].follow_height);
    EXPECT_FLOAT_EQ(level.paths[0].speed, 3.0f);
    // No mode is given for this path, and the result is a loop.
    EXPECT_FALSE(level.paths[1].back_and_forth);
    EXPECT_FLOAT_EQ(level.paths[1].speed, 10.0f) << "the mover's own speed when none is given";
    EXPECT_EQ(level.paths[1].points.size(), 1u) << "a path too short to walk is the mover's to report";
    EXPECT_EQ(level.boards[0].path, 1);
    EXPECT_EQ(level.enemies[0].path, 0);
    // In the record -1 stands for no path. A file cannot write it:
    // BadIslandDataIsRefusedByLevelAndField expects a path of -1 to be refused.
    EXPECT_EQ(level.enemies[1].path, -1);
    ASSERT_TRUE(level.enemies[1].weapon);
    EXPECT_TRUE(level.enemies[1].weapon->has_rocket);
    EXPECT_FLOAT_EQ(level.enemies[1].weapon->min_distance, 250.0f);
    EXPECT_EQ(level.enemies[2].kind, 7) << "an unknown kind is kept, and skipped when the enemies are placed";
    ASSERT_TRUE(level.waves);
    EXPECT_EQ(level.waves->max_of_wave, 6);
    // A missing alarm would turn into 0 here and fail the comparison instead of throwing.
    EXPECT_FLOAT_EQ(level.alarm_after.value_or(0.0f), 12.0f);
}

TEST(LevelData, BadIslandDataIsRefusedByLevelAndField) {
    // Applies the change to a newly parsed island_level, so each case has a single fault and its
    // message can name only that.
    const auto edit = [](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json level = nlohmann::json::parse(island_level);
        change(level);
        return with_level(level.dump());
    };
    using J = nlohmann::json;
    // Several of these rules span more than one field. A path index is checked against the level's
    // own list, so with two paths index 2 is refused as above 1. A paratrooper cannot follow a
    // path, a weapon needs kind 2, and waves need an enemy entry to spawn at. With "paths" erased,
    // both a board and an enemy point to nothing, and the board is the one reported.
    expect_errors({
        {edit([](J& l) { l["enemies"][0]["path"] = 2; }), "levels.json: level 1: enemies[0]: path must be at most 1"},
        {edit([](J& l) { l["boards"][0]["path"] = -1; }), "levels.json: level 1: boards[0]: path must be at least 0"},
        {edit([](J& l) { l.erase("paths"); }), "levels.json: level 1: boards[0]: path names a path, but the level has no \"paths\""},
        {edit([](J& l) { l["enemies"][0]["kind"] = 1; }), "levels.json: level 1: enemies[0]: path cannot move a paratrooper"},
        {edit([](J& l) { l["enemies"][1]["kind"] = 0; }), "levels.json: level 1: enemies[1]: weapon is only for kind 2"},
        {edit([](J& l) { l["enemies"][1]["weapon"]["fire_rate"] = 0; }),
         "levels.json: level 1: enemies[1]: weapon: fire_rate must be at least 0.02"},
        {edit([](J& l) { l["enemies"][1]["weapon"] = 3; }), "levels.json: level 1: enemies[1]: weapon must be an object"},
        {edit([](J& l) { l["paths"][0]["mode"] = "zigzag"; }), "levels.json: level 1: paths[0]: mode must be \"loop\" or \"back_and_forth\""},
        {edit([](J& l) { l["paths"][0]["points"][2] = {1, 2}; }), "levels.json: level 1: paths[0]: points[2] must be a list of 3 numbers"},
        {edit([](J& l) { l["paths"][0]["speed"] = 0; }), "levels.json: level 1: paths[0]: speed must be at least 0.1"},
        {edit([](J& l) { l["waves"]["max_of_wave"] = 3; }), "levels.json: level 1: waves: max_of_wave must be at least 4"},
        {edit([](J& l) { l["waves"].erase("max_waves"); }), "levels.json: level 1: waves: max_waves is missing"},
        {edit([](J& l) { l["enemies"] = J::array(); }),
         "levels.json: level 1: waves need at least one entry in \"enemies\" as a spawn point"},
        {edit([](J& l) { l["alarm_after"] = -1; }), "levels.json: level 1: alarm_after must be at least 0"},
    });
}

TEST(LevelData, FilesThatCannotBeReadAreNamedWithTheirPath) {
    test::TempDir dir;
    const std::filesystem::path folder = dir.path() / "levels.json";
    // A directory with a fitting name: the loader has to notice what it is, since the name alone
    // looks right.
    std::filesystem::create_directory(folder);
    const std::filesystem::path missing = dir.path() / "missing.json";
    const std::filesystem::path large = dir.path() / "large.json";
    // One byte more than 16 MiB, which is 16777217 spaces. Blank text is not valid JSON either, so
    // the expected message also shows that the size is checked before the content is parsed.
    std::ofstream(large) << std::string(16u * 1024u * 1024u + 1u, ' ');
    const struct {
        std::filesystem::path file;
        std::string message;
    } cases[] = {
        {folder, folder.string() + ": is a directory"},
        {missing, missing.string() + ": cannot be read"},
        {large, large.string() + ": is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        try {
            // Messages here begin with the full path, because the loader was given a path and not
            // a short name as parse_level_data was.
            load_level_data(c.file);
            // Reached when nothing was thrown. It records the failure and lets the loop go on to
            // the remaining files.
            ADD_FAILURE() << c.file << " was read";
        } catch (const LevelDataError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace bc
