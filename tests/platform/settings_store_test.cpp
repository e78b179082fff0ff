/*
 * Drives SettingsStore against real database files in temporary folders and checks what memory,
 * the file and the problem texts hold afterwards. Most tests write through one store, let it
 * close, then open a second one on the same path, so that the closing checks see the disk and not
 * memory. Failing disks, killed writers and other users need a process of their own, so those
 * bodies run in a forked child that answers through its exit status or a pipe. Damage tests build
 * a sound file first, change chosen bytes or rows, and compare the repaired store with values that
 * can be recomputed from the keys. Order matters throughout: a parent closes its copy of a pipe's
 * write end before reading to the end, and reads before it reaps.
 */
#include "platform/services/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// A file that does not exist reads as an empty string, which holds_a_transaction relies on when a
// journal is gone.
std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream truncates the old content and closes at the end of the statement, so
    // the bytes can be read back as soon as the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

void run_sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A fatal assertion in a helper leaves only the helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // sqlite3_free accepts null, so the case without an error needs no branch.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Directory order is unspecified, so callers rely on the number of files found, or on the single
// one, and not on their sequence.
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
            // _exit skips exit handlers, stream flushing and the destructors of objects copied
            // from the parent. A normal return would carry on running the test a second time
            // inside the child.
            _exit(0);
        }
    }
    // The kill comes before the wait, since a child that loops forever would otherwise block the
    // test here. After wait() the pid is -1 and nothing is done.
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
    }
    // Two copies would both signal and reap the same process.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // Call it once. Clearing the pid keeps the destructor from signalling a number the system may
    // have given to another process, and waitpid with -1 would wait for any child at all.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    // Positive in the parent until the child is reaped, 0 inside the child, -1 after wait() or a
    // failed fork.
    pid_t pid_;
};

// The folders "nested" and "data" are not made here, so the store has to create them before it can
// open its file.
TEST(SettingsStoreTest, ValuesSurviveANewStoreOnTheSameFile) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path() / "nested" / "data");
    EXPECT_EQ(file, dir.path() / "nested" / "data" / "settings.db");
    // These are values that a text format or a detour through double could change: negative zero,
    // the smallest denormal, the extremes, infinity and two NaNs. The last one has its quiet bit
    // clear, which a float to double conversion would normally set.
    const std::vector<float> floats = {
        0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(), -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc12345u), std::bit_cast<float>(0xffa00001u)};
    // The explicit length of 10 counts the nul in the middle; without it the string would end
    // after "nul".
    const std::string binary("nul\0inside", 10);
    {
        SettingsStore store(file);
        EXPECT_EQ(store.problem(), "");
        EXPECT_TRUE(store.set_int("coins", 1250));
        EXPECT_TRUE(store.set_int("lowest", std::numeric_limits<int>::min()));
        // The second write to the same key must replace the first, so "coins" counts as one entry
        // below.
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
    // An empty string is a stored value, not a missing one: the fallback "unset" must not come
    // back.
    EXPECT_TRUE(store.has_key("empty"));
    EXPECT_EQ(store.get_string("empty", "unset"), "");
    EXPECT_EQ(store.get_string(binary), binary);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Bits are compared because == would accept 0.0 for -0.0 and would reject a NaN that came
        // back unchanged.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.get_float("float" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "float" << i;
    }

    const std::vector<SettingsStore::Entry> entries = store.entries();
    // Five named keys (coins, lowest, language, empty and the binary one) and eight floats make
    // 13.
    ASSERT_EQ(entries.size(), 5 + floats.size());
    // Strictly ascending keys show both the order of entries() and that no key appears twice.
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
        // A read with another type gives the caller's fallback and does not convert: the stored 4
        // must not come back as 4.0.
        EXPECT_EQ(store.get_float("zoom", 1.5f), 1.5f);
        EXPECT_EQ(store.get_string("zoom", "none"), "none");
        ASSERT_TRUE(store.set_float("zoom", 2.5f));
        // Once the key holds a float, the earlier int must be gone as well, so the int read falls
        // back to -1.
        EXPECT_EQ(store.get_int("zoom", -1), -1);
        EXPECT_EQ(store.get_float("zoom"), 2.5f);
        EXPECT_FALSE(store.has_key("missing"));
        EXPECT_EQ(store.get_int("missing", 7), 7);
    }
    SettingsStore store(file);
    EXPECT_EQ(store.get_float("zoom"), 2.5f);
    EXPECT_EQ(store.get_int("zoom", -1), -1);
    // One entry shows that the change of type replaced the row and did not add a second one beside
    // it.
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].type, SettingsStore::Type::Float);
}

// The child reports each number only after set_int has returned for it, so every number the parent
// reads must be in the file after the kill.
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
    // With the parent's write end closed, a child that exits early makes the read below return 0
    // and fail the test; otherwise the read would wait forever.
    close(pipe_ends[1]);
    int last_saved = 0;
    for (int reports = 0; reports < 40; ++reports) {
        // After 40 reports last_saved is 40, as the child counts up from 1 and sends one int for
        // each write.
        ASSERT_EQ(read(pipe_ends[0], &last_saved, sizeof last_saved), static_cast<ssize_t>(sizeof last_saved));
    }
    kill(child.pid(), SIGKILL);
    const int status = child.wait();
    close(pipe_ends[0]);
    // A child that left through _exit(1) after a failed write would not count as signalled, so
    // this also shows that it was still writing when killed.
    ASSERT_TRUE(WIFSIGNALED(status));

    SettingsStore store(file);
    EXPECT_EQ(store.problem(), "");
    // The child may have saved more shots between the last report read and the kill, so the file
    // can be ahead of last_saved but not behind it.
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
        // By default SIGXFSZ ends the process. When it is ignored, the write call returns an error
        // instead, which the store can then report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit no_growth{0, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &no_growth) != 0) _exit(3);
        const bool saved = store.set_int("coins", 99);
        // Bit 0 is set if the write claimed success, bit 1 if memory lost the value. 0 is the
        // wanted result; 3 means both went wrong or the setup failed, and it fails the checks
        // below either way.
        const int result = (saved ? 1 : 0) | (store.get_int("coins") == 99 ? 0 : 2);
        if (write(pipe_ends[1], store.problem().data(), store.problem().size()) < 0) _exit(3);
        _exit(result);
    });
    close(pipe_ends[1]);
    std::string problem;
    char buffer[256];
    // Reads until the child's end closes. Draining the pipe before wait() means a long text cannot
    // leave the child blocked on a full pipe while the parent waits for it.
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
    // The 99 lived only in the child's memory, so the file still holds the 10 saved before the
    // limit.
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
        // Starting from 100 coins and level 4, the update asks for 140 and 5. Both must reach the
        // file together or not at all.
        const bool saved = store.update([](SettingsStore::Editor& edit) {
            edit.add_int("total_coins", 40);
            edit.set_int("levels_unlocked", edit.get_int("levels_unlocked") + 1);
        });
        if (saved || !store.pending() || store.get_int("total_coins") != 140) _exit(1);
        // Still refused: a crash here must find the old values whole on disk.
        if (SettingsStore(file).get_int("total_coins") != 100 || SettingsStore(file).get_int("levels_unlocked") != 4) {
            _exit(2);
        }
        // The hard limit was left unlimited, so the soft limit may be raised again without special
        // rights.
        const rlimit growth{RLIM_INFINITY, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &growth) != 0) _exit(3);
        // The write of an unrelated key must carry the refused update along, and success must
        // clear both the pending state and the problem text.
        if (!store.set_string("which_country", "") || store.pending() || !store.problem().empty()) _exit(4);
        _exit(0);
    });
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    // The exit code tells which step failed: 1 the state after the refused update, 2 the old
    // values on disk, 3 the limit calls, 4 the retry.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    SettingsStore store(file);
    EXPECT_EQ(store.get_int("total_coins"), 140);
    EXPECT_EQ(store.get_int("levels_unlocked"), 5);
    EXPECT_TRUE(store.has_key("which_country"));
}

// What a forked child reported: its exit code (-1 when it did not exit) and its text.
struct ChildRun {
    int code;
    std::string report;
};

// Runs `body` in a forked child: its result is the exit code; what it puts in the string
// comes back through a pipe.
ChildRun run_in_child(const std::function<int(std::string&)>& body) {
    // The parent collects the report while the child may still be writing it, then reaps the
    // child. Bodies use small codes, since an exit status keeps only eight bits and 98 and 99 mark
    // failures of the helpers themselves.
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {-1, "no pipe"};
    Child child([&] {
        close(pipe_ends[0]);
        std::string report;
        const int code = body(report);
        if (write(pipe_ends[1], report.data(), report.size()) < 0) _exit(99);
        _exit(code);
    });
    close(pipe_ends[1]);
    ChildRun run{-1, ""};
    char buffer[256];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) run.report.append(buffer, got);
    close(pipe_ends[0]);
    const int status = child.wait();
    // A child ended by a signal has no exit code, so code stays -1 and cannot be taken for a
    // result of the body.
    if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    return run;
}

// The limit holds for the whole process, so call this only in a forked child. It applies to files
// and not to pipes, so the report still gets through. Keeping the hard limit unlimited lets a
// later call lift the soft one.
void limit_file_size(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Permission bits do not stop root: a root test becomes "nobody" while the disk should refuse.
constexpr uid_t nobody = 65534;

// Only the effective ids change, so the real user stays root and the step can be undone. The group
// goes first, because after the user change the process may no longer be allowed to switch groups.
// Other users return at once: permission bits already bind them.
void become_nobody() {
    if (geteuid() != 0) return;
    if (setegid(nobody) != 0 || seteuid(nobody) != 0) _exit(98);
}

// The real user id tells whether there is a root to go back to, since the effective one is
// "nobody" by now. The user is restored first, so that the group change runs with root's rights.
void become_root_again() {
    if (getuid() != 0) return;
    if (seteuid(0) != 0 || setegid(0) != 0) _exit(98);
}

// One way to make writes fail and to undo it. Both functions run in the forked child: refuse
// before the store opens, accept while that same store is still open with its change pending.
struct RefusingDisk {
    const char* name;
    std::function<void(const fs::path& dir)> refuse;
    std::function<void(const fs::path& dir)> accept;
    const char* cause;  // what the write problem must say
};

// GoogleTest finds this through the parameter's namespace and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const RefusingDisk& disk, std::ostream* out) { *out << disk.name; }

class SettingsStoreRefusedWriteTest : public testing::TestWithParam<RefusingDisk> {};

// Checks one sequence for each cause: open, refused update, old value still on disk, cause
// removed, then a write of another key that takes the pending update with it. The codes 1 to 6
// name the step that failed.
TEST_P(SettingsStoreRefusedWriteTest, NamesTheCauseAndGoesOutWithTheNextWrite) {
    const RefusingDisk& disk = GetParam();
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.set_int("levels_unlocked", 4));
        ASSERT_TRUE(store.set_int("total_coins", 100));
    }
    // The child may turn into another user, who has to be able to enter this folder and create a
    // journal in it once the refusal is over.
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::add);
    const ChildRun run = run_in_child([&](std::string& report) {
        // The disk refuses before the store opens, so opening and reading must work without being
        // able to write.
        disk.refuse(dir.path());
        SettingsStore store(file);
        const bool saved = store.update([](SettingsStore::Editor& edit) {
            edit.add_int("total_coins", 40);
            edit.set_int("levels_unlocked", 5);
        });
        report = store.write_problem();
        if (saved) return 1;
        if (!store.pending() || store.get_int("total_coins") != 140) return 2;
        if (!contains(store.write_problem(), disk.cause) || !contains(store.problem(), store.write_problem())) return 3;
        // A second store reads the file afresh: it must see 100, while the first one already
        // answers 140 from memory.
        if (SettingsStore(file).get_int("total_coins") != 100) return 4;
        disk.accept(dir.path());
        const bool retried = store.set_string("which_country", "");
        report = store.problem();
        if (!retried || store.pending()) return 5;
        return store.write_problem().empty() && store.problem().empty() ? 0 : 6;
    });
    EXPECT_EQ(run.code, 0) << run.report;
    SettingsStore store(file);
    EXPECT_EQ(store.get_int("total_coins"), 140);
    EXPECT_EQ(store.get_int("levels_unlocked"), 5);
    EXPECT_TRUE(store.has_key("which_country"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreRefusedWriteTest,
    testing::Values(
        // A file size limit makes every write that grows a file fail, as a full disk does.
        RefusingDisk{"FileSizeLimit", [](const fs::path&) { limit_file_size(0); },
                     [](const fs::path&) { limit_file_size(RLIM_INFINITY); }, "size limit"},
        RefusingDisk{"ReadOnlyFolder",
                     [](const fs::path& dir) {
                         // The file itself is opened to everyone, which leaves the folder as the
                         // only obstacle: SQLite has to create its journal there to write.
                         fs::permissions(SettingsStore::file_in(dir), fs::perms::all, fs::perm_options::add);
                         fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write |
                                                  fs::perms::others_write, fs::perm_options::remove);
                         become_nobody();
                     },
                     [](const fs::path& dir) {
                         // Root comes back first, since "nobody" does not own the folder and could
                         // not change its permissions.
                         become_root_again();
                         fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
                     },
                     "folder is read-only"},
        RefusingDisk{"ReadOnlyFile",
                     [](const fs::path& dir) {
                         // Without an option fs::permissions replaces the bits, so the file ends
                         // up readable by all and writable by none, while the folder stays
                         // writable.
                         fs::permissions(SettingsStore::file_in(dir), fs::perms::owner_read | fs::perms::group_read |
                                                                          fs::perms::others_read);
                         become_nobody();
                     },
                     [](const fs::path& dir) {
                         become_root_again();
                         fs::permissions(SettingsStore::file_in(dir), fs::perms::owner_write, fs::perm_options::add);
                     },
                     "file is read-only"}),
    [](const testing::TestParamInfo<RefusingDisk>& info) { return std::string(info.param.name); });

// The journal is kept between writes but goes with the store: a `prefs` command run as another
// user (root, under sudo) must not leave a journal behind that the player cannot write.
TEST(SettingsStoreTest, StoreOfAnotherUserLeavesNoJournalInTheWay) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.set_int("total_coins", 100));
    }
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::add);
    // Folder and file are open to everyone, so a journal left by the first store would be the one
    // thing in the second user's way.
    fs::permissions(file, fs::perms::all, fs::perm_options::add);
    const ChildRun run = run_in_child([&](std::string& report) {
        // This changes the user only when the tests run as root; otherwise both stores belong to
        // the same user and the plain reopening is checked.
        become_nobody();
        SettingsStore store(file);
        const bool saved = store.add_int("total_coins", 40);
        report = store.problem();
        return saved ? 0 : 1;
    });
    EXPECT_EQ(run.code, 0) << run.report;
    EXPECT_EQ(SettingsStore(file).get_int("total_coins"), 140);
}

// `prefs set` while the game runs: the game's next write builds on what it saved.
TEST(SettingsStoreTest, WriteBuildsOnWhatAnotherProcessSaved) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    // This store stays open while the other one writes, so its memory still says 100 and 4 when
    // its update begins.
    SettingsStore game(file);
    ASSERT_TRUE(game.set_int("total_coins", 100));
    ASSERT_TRUE(game.set_int("levels_unlocked", 4));
    {
        SettingsStore prefs(file);
        ASSERT_TRUE(prefs.set_int("total_coins", 500));
        ASSERT_TRUE(prefs.set_int("levels_unlocked", 9));
    }
    int levels_seen = 0;
    // The add must start from the 500 in the file: 500 + 40 = 540. A result of 140 would mean that
    // it started from the old value in memory. The level read inside the update has to be the
    // fresh 9 too.
    ASSERT_TRUE(game.update([&](SettingsStore::Editor& edit) {
        edit.add_int("total_coins", 40);
        levels_seen = edit.get_int("levels_unlocked");
    }));
    EXPECT_EQ(levels_seen, 9);
    EXPECT_EQ(game.get_int("total_coins"), 540);
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.get_int("total_coins"), 540);
    EXPECT_EQ(reopened.get_int("levels_unlocked"), 9);
}

// Two pipes act as a starting gate. Each child sends a byte on "ready" once its store is open,
// then blocks on "go" until the parent has heard from both.
TEST(SettingsStoreTest, AddsOfTwoProcessesAtOnceAreAllKept) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    { ASSERT_TRUE(SettingsStore(file).set_int("total_coins", 0)); }
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    constexpr int adds = 40;
    // Both stores are open before either adds, so each holds the same old balance in memory.
    const auto adder = [&] {
        SettingsStore store(file);
        char byte = 0;
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(2);
        for (int i = 0; i < adds; ++i) {
            if (!store.add_int("total_coins", 1)) _exit(1);
        }
        _exit(0);
    };
    Child first(adder);
    Child second(adder);
    char bytes[2] = {};
    // One byte is read at a time, because a single read for two could return as soon as the first
    // child reports.
    ASSERT_EQ(read(ready[0], bytes, 1), 1);
    ASSERT_EQ(read(ready[0], bytes, 1), 1);
    // Two bytes go out and each child takes one, so both are released together.
    ASSERT_EQ(write(go[1], bytes, 2), 2);
    for (const int end : {ready[0], ready[1], go[0], go[1]}) close(end);
    const int first_status = first.wait();
    const int second_status = second.wait();
    EXPECT_TRUE(WIFEXITED(first_status) && WEXITSTATUS(first_status) == 0);
    EXPECT_TRUE(WIFEXITED(second_status) && WEXITSTATUS(second_status) == 0);
    // If one process wrote back a sum based on an old balance, an add of the other would be lost
    // and the total would fall below 80.
    EXPECT_EQ(SettingsStore(file).get_int("total_coins"), 2 * adds);
}

// A change the disk refused is still this store's latest word on its key: an outside write of
// the same key does not undo it, while outside writes of other keys come in.
TEST(SettingsStoreTest, PendingChangeOutlastsAnOutsideWriteOfItsKey) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    { ASSERT_TRUE(SettingsStore(file).set_int("total_coins", 100)); }
    const ChildRun run = run_in_child([&](std::string& report) {
        SettingsStore game(file);
        limit_file_size(0);
        if (game.add_int("total_coins", 40)) return 1;
        // The limit is lifted before the second store writes: only the first store's change is
        // meant to be refused.
        limit_file_size(RLIM_INFINITY);
        {
            SettingsStore prefs(file);
            if (!prefs.set_int("total_coins", 500) || !prefs.set_int("levels_unlocked", 9)) return 2;
        }
        const bool saved = game.set_string("which_country", "");
        report = game.problem();
        if (!saved) return 3;
        // The pending change counts as the value 140, not as "plus 40": it replaces the outside
        // 500 and does not turn it into 540. The level 9 comes in because this store has no
        // pending change for that key.
        return game.get_int("total_coins") == 140 && game.get_int("levels_unlocked") == 9 ? 0 : 4;
    });
    EXPECT_EQ(run.code, 0) << run.report;
    SettingsStore store(file);
    EXPECT_EQ(store.get_int("total_coins"), 140);
    EXPECT_EQ(store.get_int("levels_unlocked"), 9);
}

TEST(SettingsStoreTest, AddingStopsAtTheEndsOfTheIntRange) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // The exact sum would pass the largest int, so the result stops there. The two ends of the
    // range added together fit, and must give the exact -1.
    EXPECT_EQ(saturating_add(most - 5, 100), most);
    EXPECT_EQ(saturating_add(least + 5, -100), least);
    EXPECT_EQ(saturating_add(most, least), -1);
    TempDir dir;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    ASSERT_TRUE(store.set_int("total_coins", most - 3));
    ASSERT_TRUE(store.add_int("total_coins", 40));
    // The key does not exist yet, so the add counts from 0 and stores 2.
    ASSERT_TRUE(store.add_int("air_strike_count", 2));
    SettingsStore reopened(SettingsStore::file_in(dir.path()));
    EXPECT_EQ(reopened.get_int("total_coins"), most);
    EXPECT_EQ(reopened.get_int("air_strike_count"), 2);
}

TEST(SettingsStoreTest, UnusableLocationKeepsValuesInMemory) {
    TempDir dir;
    // A plain file in the place of a parent folder stops the folder from being created even for
    // root, whom permission bits would not stop.
    write_bytes(dir.path() / "occupied", "a file where a folder should be");
    const fs::path file = SettingsStore::file_in(dir.path() / "occupied" / "data");
    SettingsStore store(file);
    EXPECT_TRUE(contains(store.problem(), file.string())) << store.problem();
    EXPECT_TRUE(contains(store.problem(), "only this run")) << store.problem();
    // False means "not on disk", not "rejected": the value can still be read for the rest of the
    // run.
    EXPECT_FALSE(store.set_int("coins", 5));
    EXPECT_EQ(store.get_int("coins"), 5);
}

// The value follows from the key's number, so what a repair kept can be checked without a separate
// list: "key-27" holds 200 times 'b', as 27 % 26 is 1.
std::string stored_text(int i) { return std::string(200, static_cast<char>('a' + i % 26)); }

// Keys "key-0" to "key-<count - 1>", written in one transaction; 300 of them fill 17 pages.
void fill_store(const fs::path& file, int count) {
    SettingsStore store(file);
    ASSERT_TRUE(store.update([count](SettingsStore::Editor& edit) {
        for (int i = 0; i < count; ++i) edit.set_string("key-" + std::to_string(i), stored_text(i));
    }));
}

// Gives the first column of the first row, or -1 when there is none. The checks are non-fatal
// because a fatal one cannot be used in a function that returns a value. The statement is
// finalized before the close, which SQLite refuses while one is open.
long long query_number(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &query, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    const long long number = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return number;
}

void flip_bytes(const fs::path& file, long offset, int count) {
    std::string bytes = read_bytes(file);
    ASSERT_LE(static_cast<std::size_t>(offset + count), bytes.size());
    // Inverting all bits changes the byte whatever it held, so the damage cannot turn out to be a
    // write of the same value.
    for (int i = 0; i < count; ++i) bytes[offset + i] = static_cast<char>(~bytes[offset + i]);
    write_bytes(file, bytes);
}

// The fourth leaf page of the settings table, as a byte offset into the file.
long table_leaf_offset(const fs::path& file) {
    const long long page = query_number(file,
        "SELECT pageno FROM dbstat WHERE name = 'settings' AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 3");
    // SQLite numbers pages from 1, so with pages of 4096 bytes page 5 starts at byte 16384. Both
    // queries need a sound file, so ask for the offset before doing any damage.
    return static_cast<long>((page - 1) * query_number(file, "PRAGMA page_size"));
}

// Overwrites the first page of the key index: a scan of the table alone would not notice.
void corrupt_key_index(const fs::path& file) {
    fill_store(file, 300);
    const long long page = query_number(file, "SELECT rootpage FROM sqlite_master WHERE type = 'index'");
    const long long page_size = query_number(file, "PRAGMA page_size");
    std::string bytes = read_bytes(file);
    // The page is replaced at its full length, so the pages after it keep their places and the
    // table rows stay intact.
    bytes.replace((page - 1) * page_size, page_size, std::string(page_size, '\xa5'));
    write_bytes(file, bytes);
}

// Points the index entry of "key-1" at the row after its own. The pages stay well formed, so
// only the full integrity check, which compares the index with the table, sees it.
void misdirect_index_entry(const fs::path& file) {
    fill_store(file, 300);
    const long long rowid = query_number(file, "SELECT rowid FROM settings WHERE key = 'key-1'");
    // The record format gives a rowid of 1 no byte of its own, so there would be nothing to find
    // or change. The upper bound keeps rowid + 1 below 128 as well, where one byte is enough.
    ASSERT_GE(rowid, 2);
    ASSERT_LT(rowid, 127);
    // In the index the key is followed by its rowid, one byte when below 128; in the table, by
    // the key's type.
    const std::string entry = "key-1" + std::string(1, static_cast<char>(rowid));
    std::string bytes = read_bytes(file);
    const std::size_t at = bytes.find(entry);
    ASSERT_NE(at, std::string::npos);
    // A second match would leave it unclear which one is the index entry.
    ASSERT_EQ(bytes.find(entry, at + 1), std::string::npos);
    // "key-1" is five bytes long, so the rowid sits at offset 5: a 2 there becomes a 3.
    bytes[at + 5] = static_cast<char>(rowid + 1);
    write_bytes(file, bytes);
    // Shows that the quick check still passes, so a store that relied on it alone would miss this
    // damage.
    ASSERT_EQ(query_number(file, "SELECT count(*) FROM pragma_quick_check WHERE quick_check = 'ok'"), 1);
}

// Each damage function starts without a file and has to create one. The stored count is read only
// when kept is -1, and a kept of 0 also selects the wording about fresh progress.
struct DamagedCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    int stored;  // settings in the file before the damage
    int kept;    // settings the repaired store holds; -1: some, but not all
    std::vector<std::string> dropped;  // keys the repair names as dropped
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

class SettingsStoreDamagedFileTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(SettingsStoreDamagedFileTest, KeepsWhatCanBeReadAndACopyOfTheFile) {
    const DamagedCase& damaged = GetParam();
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    damaged.damage(file);
    // Taken before the store opens, since opening repairs the file; the copy set aside must match
    // these bytes exactly.
    const std::string original = read_bytes(file);

    std::size_t kept = 0;
    {
        SettingsStore store(file);
        const std::vector<fs::path> aside = set_aside_files(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_bytes(aside[0]), original);
        const std::string& problem = store.open_problem();
        EXPECT_TRUE(contains(problem, "A copy of the damaged file is at " + aside[0].string())) << problem;
        // Kept outside the block for the comparison with the reopened store.
        kept = store.entries().size();
        if (damaged.kept == 0) {
            EXPECT_TRUE(contains(problem, "starts with fresh progress")) << problem;
        } else {
            EXPECT_TRUE(contains(problem, "has been repaired")) << problem;
        }
        if (damaged.kept >= 0) {
            EXPECT_EQ(kept, static_cast<std::size_t>(damaged.kept));
        } else {
            EXPECT_GT(kept, 0u);
            EXPECT_LT(kept, static_cast<std::size_t>(damaged.stored));
        }
        // A repair may lose settings but must not alter them: the number after "key-" gives the
        // text each one has to hold. This runs before "coins" is written, as that key has no
        // number to read.
        for (const SettingsStore::Entry& entry : store.entries()) {
            EXPECT_EQ(entry.string_value, stored_text(std::stoi(entry.key.substr(4)))) << entry.key;
        }
        if (!damaged.dropped.empty()) {
            // The text looked for ends in "setting", so it matches both "1 setting" and a plural.
            EXPECT_TRUE(contains(problem, std::to_string(damaged.dropped.size()) + " setting")) << problem;
        }
        // The problem text gives the number of dropped settings; the repair log has to name each
        // key in quotes.
        for (const std::string& key : damaged.dropped) {
            const std::vector<std::string>& log = store.repair_log();
            EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                    [&](const std::string& line) { return contains(line, "'" + key + "'"); }))
                << key;
        }
        EXPECT_TRUE(store.set_int("coins", 3));
    }
    SettingsStore store(file);
    // The second open must find a sound file: no problem text, the kept settings with "coins"
    // added, and still just one copy set aside.
    EXPECT_EQ(store.problem(), "");
    EXPECT_EQ(store.get_int("coins"), 3);
    EXPECT_EQ(store.entries().size(), kept + 1);
    EXPECT_EQ(set_aside_files(dir.path()).size(), 1u);
}

void fill_and_cut(const fs::path& file, std::uintmax_t size) {
    fill_store(file, 300);
    fs::resize_file(file, size);
}

void fill_and_flip(const fs::path& file, long offset, int count = 1) {
    fill_store(file, 300);
    flip_bytes(file, offset, count);
}

// Two rows are enough here: the database stays well formed and only the content of a row is wrong,
// so one setting is dropped and the other kept.
void fill_and_run(const fs::path& file, const char* sql) {
    fill_store(file, 2);
    run_sql(file, sql);
}

// The single flipped bytes at 16, 18 and 59 lie in the 100-byte database header. The rows behind
// it are untouched, so all 300 must come back. Cutting 17 pages in half leaves 34816 bytes, eight
// and a half pages, so only some can.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreDamagedFileTest,
    testing::Values(
        DamagedCase{"Empty", [](const fs::path& file) { write_bytes(file, ""); }, 0, 0, {}},
        DamagedCase{"CutToOneByte", [](const fs::path& file) { fill_and_cut(file, 1); }, 300, 0, {}},
        DamagedCase{"CutTo100Bytes", [](const fs::path& file) { fill_and_cut(file, 100); }, 300, 0, {}},
        DamagedCase{"CutInHalf", [](const fs::path& file) { fill_and_cut(file, 17 * 4096 / 2); }, 300, -1, {}},
        DamagedCase{"Garbage",
                    [](const fs::path& file) {
                        std::string bytes;
                        // 300 times 22 bytes make 6600, longer than a database header and a
                        // 4096-byte page, so the file has to be rejected for its content and not
                        // for its size.
                        for (int i = 0; i < 300; ++i) bytes += "not a database at all ";
                        write_bytes(file, bytes);
                    },
                    0, 0, {}},
        DamagedCase{"FlippedPageSize", [](const fs::path& file) { fill_and_flip(file, 16); }, 300, 300, {}},
        DamagedCase{"FlippedWriteVersion", [](const fs::path& file) { fill_and_flip(file, 18); }, 300, 300, {}},
        DamagedCase{"FlippedTextEncoding", [](const fs::path& file) { fill_and_flip(file, 59); }, 300, 300, {}},
        DamagedCase{"FlippedLeafPageType",
                    [](const fs::path& file) {
                        fill_store(file, 300);
                        // The first byte of a page gives its type. Flipping it makes the rows of
                        // this one leaf unreadable and leaves the other leaves alone.
                        flip_bytes(file, table_leaf_offset(file), 1);
                    },
                    300, -1, {}},
        DamagedCase{"FlippedCellPointers",
                    [](const fs::path& file) {
                        fill_store(file, 300);
                        // A leaf page has an 8-byte header followed by its cell pointers of two
                        // bytes each, so six bytes spoil the first three pointers.
                        flip_bytes(file, table_leaf_offset(file) + 8, 6);
                    },
                    300, -1, {}},
        DamagedCase{"OverwrittenKeyIndex", corrupt_key_index, 300, 300, {}},
        DamagedCase{"MisdirectedIndexEntry", misdirect_index_entry, 300, 300, {}},
        DamagedCase{"ValueNotOfItsType",
                    [](const fs::path& file) {
                        // The value is still text, so the row contradicts its own type and cannot
                        // be read as an int.
                        fill_and_run(file, "UPDATE settings SET type = 'int' WHERE key = 'key-0'");
                    },
                    2, 1, {"key-0"}},
        DamagedCase{"IntBeyondItsRange",
                    [](const fs::path& file) {
                        // SQLite stores integers of up to 64 bits, so it accepts 3000000000, which
                        // is above the largest int, 2147483647.
                        fill_and_run(file, "UPDATE settings SET type = 'int', value = 3000000000 WHERE key = 'key-1'");
                    },
                    2, 1, {"key-1"}},
        DamagedCase{"UnknownType",
                    [](const fs::path& file) {
                        fill_and_run(file, "UPDATE settings SET type = 'vector' WHERE key = 'key-1'");
                    },
                    2, 1, {"key-1"}},
        DamagedCase{"ForeignDatabase",
                    [](const fs::path& file) { run_sql(file, "CREATE TABLE scores (name TEXT, points INTEGER)"); },
                    0, 0, {}},
        DamagedCase{"SettingsTableWithOtherColumns",
                    [](const fs::path& file) { run_sql(file, "CREATE TABLE settings (name TEXT, data BLOB)"); },
                    0, 0, {}}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// SQLite's own rule: a journal whose first byte is zero holds no transaction to roll back.
bool holds_a_transaction(const fs::path& journal) {
    // A missing journal reads as empty and counts as holding nothing, so the check covers a
    // deleted journal as well as one with a cleared header.
    const std::string bytes = read_bytes(journal);
    return !bytes.empty() && bytes.front() != 0;
}

// A writer killed in the middle of a commit leaves its journal beside a file holding some of
// its new pages; the next open rolls them back and finds nothing damaged, and the file takes
// writes as before. Earlier versions of the game deleted the journal at each commit; this one
// keeps it and clears its header, so a journal of either mode must be rolled back.
class SettingsStoreKilledWriterTest : public testing::TestWithParam<std::string> {};

TEST_P(SettingsStoreKilledWriterTest, JournalOfAWriterKilledMidCommitIsRolledBack) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    const fs::path journal = dir.path() / "settings.db-journal";
    // Enough rows that the update touches more pages than the writer's small cache can hold.
    fill_store(file, 50);
    const std::string committed = read_bytes(file);
    Child writer([&] {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // A cache of two pages makes SQLite write changed pages to the file before the commit.
        const std::string sql = "PRAGMA journal_mode = " + GetParam() +
                                "; PRAGMA cache_size = 2; BEGIN; UPDATE settings SET value = 'half written';"
                                "INSERT INTO settings SELECT key || '-new', type, value FROM settings;";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        // Leaving with the transaction open and the database not closed stands in for the kill:
        // nothing commits, rolls back or tidies up, and the system drops the file locks.
        _exit(0);
    });
    ASSERT_TRUE(WIFEXITED(writer.wait()));
    // These two checks guard the setup. Without a live journal and a file already changed on disk
    // there would be nothing to roll back, and the rest would pass without testing anything.
    ASSERT_TRUE(holds_a_transaction(journal));
    ASSERT_NE(read_bytes(file), committed);

    {
        SettingsStore store(file);
        EXPECT_EQ(store.problem(), "");
        EXPECT_TRUE(set_aside_files(dir.path()).empty());
        EXPECT_FALSE(holds_a_transaction(journal));
        // The interrupted transaction also inserted a "-new" twin for each key, so 100 entries
        // would mean that its rows had survived.
        ASSERT_EQ(store.entries().size(), 50u);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(store.get_string("key-" + std::to_string(i)), stored_text(i)) << i;
        // The first write after the roll-back has to get past the old journal, in whichever of the
        // two states it was left.
        EXPECT_TRUE(store.set_string("key-0", "after the roll-back")) << store.write_problem();
    }
    const SettingsStore reopened(file);
    EXPECT_EQ(reopened.problem(), "");
    EXPECT_EQ(reopened.get_string("key-0"), "after the roll-back");
    EXPECT_EQ(reopened.entries().size(), 50u);
}

INSTANTIATE_TEST_SUITE_P(WriterJournalModes, SettingsStoreKilledWriterTest, testing::Values("DELETE", "PERSIST"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Each text serves as key and as value. If one were pasted into a statement, it would break the
// syntax, match other rows or remove the table.
TEST(SettingsStoreTest, KeysAndValuesWithSqlTextAreStoredLiterally) {
    TempDir dir;
    const fs::path file = SettingsStore::file_in(dir.path());
    const std::vector<std::string> texts = {
        "'", "\"", "it's", "x'); DROP TABLE settings; --", "\" OR 1=1 --", "?1", "%s%n", "; DELETE FROM settings"};
    {
        SettingsStore store(file);
        // The added "!" makes the value differ from its key, so a mix-up of the two would show.
        for (const std::string& text : texts) ASSERT_TRUE(store.set_string(text, text + "!"));
    }
    SettingsStore store(file);
    EXPECT_EQ(store.problem(), "");
    // The full count after reopening shows that no text ran as a command and that no two keys were
    // merged.
    ASSERT_EQ(store.entries().size(), texts.size());
    for (const std::string& text : texts) EXPECT_EQ(store.get_string(text), text + "!") << text;
}

}  // namespace
}  // namespace bc
