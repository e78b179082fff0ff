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
        EXPECT_EQ(prefs(store, "set", "level", "12", "string").status, 0);
    }
    SettingsStore store(file);
    const Outcome listed = prefs(store, "list");
    EXPECT_EQ(listed.status, 0);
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
    EXPECT_FALSE(store.has_key("key"));
    EXPECT_EQ(prefs(store, "set", "key", "-2147483648", "int").status, 0);
    EXPECT_EQ(store.get_int("key"), -2147483648);
    EXPECT_EQ(prefs(store, "remove", "key").status, 2);
}

TEST(PrefsCommandTest, UnsavedValueFailsAndShowsTheStoreProblem) {
    test::TempDir dir;
    std::ofstream(dir.path() / "occupied") << "a file where a folder should be";
    SettingsStore store(SettingsStore::file_in(dir.path() / "occupied"));
    const Outcome outcome = prefs(store, "set", "coins", "5", "int");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("'coins' was not saved"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(store.problem()), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace bc
