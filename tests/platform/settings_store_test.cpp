#include "platform/services/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace bc {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

void run_sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<fs::path> set_aside_files(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir)) {
        if (item.path().filename().string().starts_with("settings.db.corrupt-")) found.push_back(item.path());
    }
    return found;
}

// A forked child running `body`; killed and reaped when the test ends early.
class Child {
public:
    explicit Child(const std::function<void()>& body) : pid_(fork()) {
        if (pid_ == 0) {
            body();
            _exit(0);
        }
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

TEST(SettingsStoreTest, ValuesSurviveANewStoreOnTheSameFile) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path() / "nested" / "data");
    EXPECT_EQ(file, dir.path() / "nested" / "data" / "settings.db");
    const std::vector<float> floats = {
        0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(), -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc12345u), std::bit_cast<float>(0xffa00001u)};
    const std::string binary("nul\0inside", 10);
    {
        SettingsStore store(file);
        EXPECT_EQ(store.problem(), "");
        EXPECT_TRUE(store.set_int("coins", 1250));
        EXPECT_TRUE(store.set_int("lowest", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store.set_int("coins", 1300));
        EXPECT_TRUE(store.set_string("language", "العربية"));
        EXPECT_TRUE(store.set_string("empty", ""));
        EXPECT_TRUE(store.set_string(binary, binary));
        for (std::size_t i = 0; i < floats.size(); ++i) {
            EXPECT_TRUE(store.set_float("float" + std::to_string(i), floats[i]));
        }
    }
    SettingsStore store(file);
    EXPECT_EQ(store.problem(), "");
    EXPECT_EQ(store.get_int("coins"), 1300);
    EXPECT_EQ(store.get_int("lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.get_string("language"), "العربية");
    EXPECT_TRUE(store.has_key("empty"));
    EXPECT_EQ(store.get_string("empty", "unset"), "");
    EXPECT_EQ(store.get_string(binary), binary);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.get_float("float" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "float" << i;
    }

    const std::vector<SettingsStore::Entry> entries = store.entries();
    ASSERT_EQ(entries.size(), 5 + floats.size());
    for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
    EXPECT_EQ(entries.front().key, "coins");
    EXPECT_EQ(entries.front().type, SettingsStore::Type::Int);
    EXPECT_EQ(entries.front().int_value, 1300);
}

TEST(SettingsStoreTest, KeyKeepsTheTypeItWasLastWrittenWith) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.set_int("zoom", 4));
        EXPECT_EQ(store.get_float("zoom", 1.5f), 1.5f);
        EXPECT_EQ(store.get_string("zoom", "none"), "none");
        ASSERT_TRUE(store.set_float("zoom", 2.5f));
        EXPECT_EQ(store.get_int("zoom", -1), -1);
        EXPECT_EQ(store.get_float("zoom"), 2.5f);
        EXPECT_FALSE(store.has_key("missing"));
        EXPECT_EQ(store.get_int("missing", 7), 7);
    }
    SettingsStore store(file);
    EXPECT_EQ(store.get_float("zoom"), 2.5f);
    EXPECT_EQ(store.get_int("zoom", -1), -1);
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].type, SettingsStore::Type::Float);
}

TEST(SettingsStoreTest, WriteSurvivesAKillRightAfterItReturns) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // The child keeps writing, so the kill also lands in the middle of later writes.
    Child child([&] {
        close(pipe_ends[0]);
        SettingsStore store(file);
        if (!store.set_string("rifle", "M24")) _exit(1);
        for (int shot = 1;; ++shot) {
            if (!store.set_int("shots", shot)) _exit(1);
            if (write(pipe_ends[1], &shot, sizeof shot) != sizeof shot) _exit(1);
        }
    });
    close(pipe_ends[1]);
    int last_saved = 0;
    for (int reports = 0; reports < 40; ++reports) {
        ASSERT_EQ(read(pipe_ends[0], &last_saved, sizeof last_saved), static_cast<ssize_t>(sizeof last_saved));
    }
    kill(child.pid(), SIGKILL);
    const int status = child.wait();
    close(pipe_ends[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    SettingsStore store(file);
    EXPECT_EQ(store.problem(), "");
    EXPECT_GE(store.get_int("shots"), last_saved);
    EXPECT_EQ(store.get_string("rifle"), "M24");
}

TEST(SettingsStoreTest, FailedWriteIsReportedAndKeptForThisRun) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    { ASSERT_TRUE(SettingsStore(file).set_int("coins", 10)); }
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // A file size limit of zero makes every file write fail, as a full disk would.
    Child child([&] {
        close(pipe_ends[0]);
        SettingsStore store(file);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit no_growth{0, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &no_growth) != 0) _exit(3);
        const bool saved = store.set_int("coins", 99);
        const int result = (saved ? 1 : 0) | (store.get_int("coins") == 99 ? 0 : 2);
        if (write(pipe_ends[1], store.problem().data(), store.problem().size()) < 0) _exit(3);
        _exit(result);
    });
    close(pipe_ends[1]);
    std::string problem;
    char buffer[256];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, got);
    close(pipe_ends[0]);
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a failed write was reported as saved";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the value was not kept in memory";
    EXPECT_NE(WEXITSTATUS(status), 3);
    EXPECT_TRUE(contains(problem, "could not save 'coins'")) << problem;
    EXPECT_TRUE(contains(problem, file.string())) << problem;

    SettingsStore store(file);
    EXPECT_EQ(store.problem(), "");
    EXPECT_EQ(store.get_int("coins"), 10);
}

// An update that the disk refuses stays pending as a whole and goes out with the next write
// that succeeds; the file never holds half of it.
TEST(SettingsStoreTest, RefusedUpdateIsSavedWholeByTheNextWrite) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.set_int("levels_unlocked", 4));
        ASSERT_TRUE(store.set_int("total_coins", 100));
    }
    Child child([&] {
        SettingsStore store(file);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit no_growth{0, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &no_growth) != 0) _exit(3);
        const bool saved = store.update([](SettingsStore::Editor& edit) {
            edit.add_int("total_coins", 40);
            edit.set_int("levels_unlocked", edit.get_int("levels_unlocked") + 1);
        });
        if (saved || !store.pending() || store.get_int("total_coins") != 140) _exit(1);
        // Still refused: a crash here must find the old values whole on disk.
        if (SettingsStore(file).get_int("total_coins") != 100 || SettingsStore(file).get_int("levels_unlocked") != 4) {
            _exit(2);
        }
        const rlimit growth{RLIM_INFINITY, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &growth) != 0) _exit(3);
        if (!store.set_string("which_country", "") || store.pending() || !store.problem().empty()) _exit(4);
        _exit(0);
    });
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    SettingsStore store(file);
    EXPECT_EQ(store.get_int("total_coins"), 140);
    EXPECT_EQ(store.get_int("levels_unlocked"), 5);
    EXPECT_TRUE(store.has_key("which_country"));
}

TEST(SettingsStoreTest, AddingStopsAtTheEndsOfTheIntRange) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    EXPECT_EQ(saturating_add(most - 5, 100), most);
    EXPECT_EQ(saturating_add(least + 5, -100), least);
    EXPECT_EQ(saturating_add(most, least), -1);
    TempDir dir;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    ASSERT_TRUE(store.set_int("total_coins", most - 3));
    ASSERT_TRUE(store.add_int("total_coins", 40));
    ASSERT_TRUE(store.add_int("air_strike_count", 2));
    SettingsStore reopened(SettingsStore::file_in(dir.path()));
    EXPECT_EQ(reopened.get_int("total_coins"), most);
    EXPECT_EQ(reopened.get_int("air_strike_count"), 2);
}

TEST(SettingsStoreTest, UnusableLocationKeepsValuesInMemory) {
    TempDir dir;
    write_bytes(dir.path() / "occupied", "a file where a folder should be");
    const fs::path file = SettingsStore::file_in(dir.path() / "occupied" / "data");
    SettingsStore store(file);
    EXPECT_TRUE(contains(store.problem(), file.string())) << store.problem();
    EXPECT_TRUE(contains(store.problem(), "only this run")) << store.problem();
    EXPECT_FALSE(store.set_int("coins", 5));
    EXPECT_EQ(store.get_int("coins"), 5);
}

void fill_store(const fs::path& file, int count) {
    SettingsStore store(file);
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(store.set_string("key-" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26))));
    }
}

struct DamagedCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* reason;
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

// Overwrites the first page of the key index: a scan of the table alone would not notice.
void corrupt_key_index(const fs::path& file) {
    fill_store(file, 300);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE type = 'index'", -1, &query, nullptr);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    const long page = sqlite3_column_int64(query, 0);
    const long page_size = sqlite3_column_int64(query, 1);
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp((page - 1) * page_size);
    out << std::string(static_cast<std::size_t>(page_size), '\xa5');
}

class SettingsStoreDamagedFileTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(SettingsStoreDamagedFileTest, IsReportedKeptAsideAndReplacedByAnEmptyStore) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    GetParam().damage(file);
    const std::string original = read_bytes(file);

    {
        SettingsStore store(file);
        const std::vector<fs::path> aside = set_aside_files(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_bytes(aside[0]), original);
        const std::string& problem = store.problem();
        EXPECT_TRUE(contains(problem, "settings store " + file.string() + " is unreadable (")) << problem;
        EXPECT_TRUE(contains(problem, GetParam().reason)) << problem;
        EXPECT_TRUE(contains(problem, "moved it aside to " + aside[0].string() + " and started with empty settings"))
            << problem;
        EXPECT_TRUE(store.entries().empty());
        EXPECT_TRUE(store.set_int("coins", 3));
    }
    SettingsStore store(file);
    EXPECT_EQ(store.problem(), "");
    EXPECT_EQ(store.get_int("coins"), 3);
    EXPECT_EQ(set_aside_files(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreDamagedFileTest,
    testing::Values(
        DamagedCase{"Garbage",
                    [](const fs::path& file) {
                        std::string bytes;
                        for (int i = 0; i < 300; ++i) bytes += "not a database at all ";
                        write_bytes(file, bytes);
                    },
                    "file is not a database"},
        DamagedCase{"TruncatedDatabase",
                    [](const fs::path& file) {
                        fill_store(file, 300);
                        fs::resize_file(file, fs::file_size(file) / 2);
                    },
                    ""},
        DamagedCase{"CorruptKeyIndex", corrupt_key_index, "integrity check failed: Page "},
        DamagedCase{"ForeignDatabase",
                    [](const fs::path& file) { run_sql(file, "CREATE TABLE scores (name TEXT, points INTEGER)"); },
                    "no settings table"},
        DamagedCase{"SettingsTableWithOtherColumns",
                    [](const fs::path& file) { run_sql(file, "CREATE TABLE settings (name TEXT, data BLOB)"); },
                    "unexpected layout"},
        DamagedCase{"UnknownType",
                    [](const fs::path& file) {
                        fill_store(file, 2);
                        run_sql(file, "UPDATE settings SET type = 'vector' WHERE key = 'key-1'");
                    },
                    "unknown type 'vector'"},
        DamagedCase{"ValueNotOfItsType",
                    [](const fs::path& file) {
                        fill_store(file, 2);
                        run_sql(file, "UPDATE settings SET type = 'int' WHERE key = 'key-0'");
                    },
                    "not a valid int"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(SettingsStoreTest, KeysAndValuesWithSqlTextAreStoredLiterally) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    const std::vector<std::string> texts = {
        "'", "\"", "it's", "x'); DROP TABLE settings; --", "\" OR 1=1 --", "?1", "%s%n", "; DELETE FROM settings"};
    {
        SettingsStore store(file);
        for (const std::string& text : texts) ASSERT_TRUE(store.set_string(text, text + "!"));
    }
    SettingsStore store(file);
    EXPECT_EQ(store.problem(), "");
    ASSERT_EQ(store.entries().size(), texts.size());
    for (const std::string& text : texts) EXPECT_EQ(store.get_string(text), text + "!") << text;
}

}  // namespace
}  // namespace bc
