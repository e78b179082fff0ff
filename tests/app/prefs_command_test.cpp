/*
 * Runs the prefs command directly on a settings store in a temporary folder and checks its status,
 * its output and what the store holds afterwards. Status 0 means done, 1 that a key was not found
 * or a value could not be saved, and 2 that the request itself was refused. Several tests open a
 * second store on the same file, which shows what reached the disk and not just what the first
 * store remembers.
 */
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace bc {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Arguments left out arrive as empty strings. An empty type leaves the command to choose one from
// the key or, for a key it does not know, from the look of the value.
Outcome prefs(SettingsStore& store, const std::string& action, const std::string& key = "",
              const std::string& value = "", const std::string& type = "") {
    std::ostringstream out;
    std::ostringstream err;
    const int status = prefs_command(store, action, key, value, type, out, err);
    return {status, out.str(), err.str()};
}

TEST(PrefsCommandTest, SetValuesAreListedAndReadBack) {
    test::TempDir dir;
    const auto file = SettingsStore::file_in(dir.path());
    {
        SettingsStore store(file);
        EXPECT_EQ(prefs(store, "set", "volume", "0.1", "float").status, 0);
        EXPECT_EQ(prefs(store, "set", "coins", "-250", "int").status, 0);
        EXPECT_EQ(prefs(store, "set", "name", "Ghost 7").status, 0);
        // Without the type, 12 under a new key would be stored as an int; naming string keeps it
        // as text.
        EXPECT_EQ(prefs(store, "set", "level", "12", "string").status, 0);
    }
    // The first store is gone by now, so the listing comes from the file.
    SettingsStore store(file);
    const Outcome listed = prefs(store, "list");
    EXPECT_EQ(listed.status, 0);
    // The listing is in key order, not in the order of the sets. The float comes back as 0.1,
    // without the extra digits its binary value would show at full precision.
    EXPECT_EQ(listed.out, "coins\tint\t-250\nlevel\tstring\t12\nname\tstring\tGhost 7\nvolume\tfloat\t0.1\n");
    EXPECT_EQ(listed.err, "");

    const Outcome got = prefs(store, "get", "volume");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, "0.1\n");

    const Outcome missing = prefs(store, "get", "nothing");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("nothing"), std::string::npos);
}

TEST(PrefsCommandTest, RejectsValuesThatDoNotFitTheType) {
    struct Case {
        const char* value;
        const char* type;
    };
    // A value must fit as a whole: trailing letters, a leading space and an empty string are
    // refused, where the C number functions would skip the space or stop at the letters.
    // 2147483648 is one past the largest int, 1e999 overflows, and "integer" is not a type name
    // the command takes.
    const Case cases[] = {{"12abc", "int"},  {"", "int"},        {" 5", "int"},      {"2147483648", "int"},
                          {"1.5", "int"},    {"1e999", "float"}, {"nan", "float"},   {"-inf", "float"},
                          {"0.5x", "float"}, {"", "float"},      {"4", "integer"}};
    test::TempDir dir;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    for (const Case& bad : cases) {
        const Outcome outcome = prefs(store, "set", "key", bad.value, bad.type);
        EXPECT_EQ(outcome.status, 2) << bad.value << " as " << bad.type;
        EXPECT_NE(outcome.err, "") << bad.value << " as " << bad.type;
    }
    // A refused set must not leave an entry behind. The lowest int then goes in under the same
    // key, so the range check is exact at that end.
    EXPECT_FALSE(store.has_key("key"));
    EXPECT_EQ(prefs(store, "set", "key", "-2147483648", "int").status, 0);
    EXPECT_EQ(store.get_int("key"), -2147483648);
    EXPECT_EQ(prefs(store, "remove", "key").status, 2);
}

// The game reads each of its keys as one type and would read a value of another type as 0 or
// "" and write over it, so a set keeps the key's type whatever the value looks like.
TEST(PrefsCommandTest, SetKeepsTheTypeOfTheKey) {
    test::TempDir dir;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    ASSERT_TRUE(store.set_int("total_coins", 10));
    ASSERT_TRUE(store.set_float("own_float", 1.5f));
    ASSERT_TRUE(store.set_string("own_text", "x"));
    // As an older prefs wrote it: the game's int key held as text is put right.
    ASSERT_TRUE(store.set_string("levels_unlocked", "3"));
    // With no type given, own_float stays a float for "2" and own_text stays a string for "12".
    // sen_value, which_country and weapon_2_zoom are not stored yet, so their types can come only
    // from what the command knows of the game's keys. The new_ keys go by the value: -12 is an
    // int, 0.25 a float, and inf a string because it is not a finite number.
    const struct {
        const char* key;
        const char* value;
        const char* type;
    } sets[] = {
        {"total_coins", "500", ""},      {"total_coins", "501", "int"}, {"own_float", "2", ""},
        {"own_text", "12", ""},          {"levels_unlocked", "7", ""},  {"sen_value", "1", ""},
        {"which_country", "44", ""},     {"weapon_2_zoom", "3", ""},    {"new_whole", "-12", ""},
        {"new_real", "0.25", ""},        {"new_word", "inf", ""},       {"new_text", "12", "string"},
    };
    for (const auto& set : sets) {
        const Outcome outcome = prefs(store, "set", set.key, set.value, set.type);
        EXPECT_EQ(outcome.status, 0) << set.key << ": " << outcome.err;
    }
    EXPECT_EQ(prefs(store, "list").out,
              "levels_unlocked\tint\t7\n"
              "new_real\tfloat\t0.25\n"
              "new_text\tstring\t12\n"
              "new_whole\tint\t-12\n"
              "new_word\tstring\tinf\n"
              "own_float\tfloat\t2\n"
              "own_text\tstring\t12\n"
              "sen_value\tfloat\t1\n"
              "total_coins\tint\t501\n"
              "weapon_2_zoom\tint\t3\n"
              "which_country\tstring\t44\n");
}

TEST(PrefsCommandTest, SetRefusesWhatWouldChangeTheTypeOrTheValue) {
    test::TempDir dir;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    ASSERT_TRUE(store.set_int("total_coins", 10));
    ASSERT_TRUE(store.set_string("own_text", "x"));
    const std::string before = prefs(store, "list").out;
    // A named type cannot override the type of a game key or of a stored key. 1e39 fits a double
    // but not a float, whose largest value is about 3.4e38. 99999999999 looks like a whole number,
    // so it is refused as too large and not quietly kept as a float or as text.
    const struct {
        const char* key;
        const char* value;
        const char* type;
        const char* message;
    } refusals[] = {
        {"total_coins", "500 coins", "", "'500 coins' is not a whole number for an int setting"},
        {"total_coins", "2147483648", "", "out of range"},
        {"total_coins", "500", "string", "'total_coins' is one of the game's int settings"},
        {"own_text", "5", "int", "'own_text' is stored as string"},
        {"sen_value", "fast", "", "is not a number for a float setting"},
        {"sen_value", "1e39", "", "out of range"},
        {"sen_value", "nan", "", "not a finite number"},
        {"new_key", "99999999999", "", "out of range"},
        {"new_key", "-1e999", "", "out of range"},
    };
    for (const auto& refusal : refusals) {
        const Outcome outcome = prefs(store, "set", refusal.key, refusal.value, refusal.type);
        EXPECT_EQ(outcome.status, 2) << refusal.key << " " << refusal.value;
        EXPECT_NE(outcome.err.find(refusal.message), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(prefs(store, "list").out, before);
    // The first listing shows the open store unchanged; this second store shows the same for the
    // file.
    SettingsStore reopened(SettingsStore::file_in(dir.path()));
    EXPECT_EQ(prefs(reopened, "list").out, before);
}

TEST(PrefsCommandTest, UnsavedValueFailsAndShowsTheStoreProblem) {
    test::TempDir dir;
    // A path below a regular file cannot be created, whatever rights the test runs with, so the
    // save is sure to fail.
    std::ofstream(dir.path() / "occupied") << "a file where a folder should be";
    SettingsStore store(SettingsStore::file_in(dir.path() / "occupied"));
    const Outcome outcome = prefs(store, "set", "coins", "5", "int");
    // The request was valid and only the saving failed, hence 1 and not the 2 of a refused value.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("'coins' was not saved"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(store.problem()), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace bc
