/*
 * Runs the whole program with given command lines and checks its exit status, its two output
 * streams and the settings it leaves behind. The program runs inside the calling process, so tests
 * that kill it or limit it fork a child first, and environment variables set for a run have to be
 * cleared afterwards. Temporary data directories keep the tests apart, while runs that share one
 * show what a later start makes of an earlier run's state.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "content/level_data.h"
#include "platform/services/settings_store.h"
#include "support/temp_dir.h"
#include "run_program_helper.h"

namespace bc {
namespace {

using test::ProgramRun;
using test::run_program_with;

TEST(ProgramTest, HeadlessRunStopsAfterTheGivenFrames) {
    test::TempDir dir;
    const ProgramRun r = run_program_with({"--headless", "--frames", "30", "--seed", "7", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ran 30 frames,"), std::string::npos) << r.out;
}

TEST(ProgramTest, PrefsCommandWritesAndReadsTheStoreInTheDataDirectory) {
    test::TempDir dir;
    const std::string d = dir.path().string();
    EXPECT_EQ(run_program_with({"prefs", "set", "total_coins", "57", "--type", "int", "--data-dir", d}).status, 0);
    const ProgramRun get = run_program_with({"prefs", "get", "total_coins", "--data-dir", d});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "57\n");
    const ProgramRun list = run_program_with({"prefs", "list", "--data-dir", d});
    EXPECT_NE(list.out.find("total_coins\tint\t57"), std::string::npos) << list.out;
}

// Holds the data directory's lock as a running game does, through a descriptor of its own.
class HeldLock {
public:
    // O_CREAT lets the lock be taken before a game has made the file. An flock lock belongs to the
    // open file description, so a game in this same process that opens the file again still finds
    // it locked.
    explicit HeldLock(const std::filesystem::path& dir)
        : fd_(open((dir / "brindlecrest.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    // Closing the descriptor releases the lock, so the scope of the object is the time the lock is
    // held.
    ~HeldLock() { close(fd_); }
    // A copy would close the same descriptor a second time and could drop the lock early.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // LOCK_NB makes a lock held elsewhere give false at once instead of waiting for it.
    bool take() { return flock(fd_, LOCK_EX | LOCK_NB) == 0; }

private:
    int fd_;
};

TEST(ProgramTest, SecondGameOnOneDataDirectoryIsRefusedButPrefsWork) {
    test::TempDir dir;
    const std::string d = dir.path().string();
    {
        // The block ends the pretended game: its lock must be gone before the start that is
        // expected to succeed.
        HeldLock running_game(dir.path());
        ASSERT_TRUE(running_game.take());
        const ProgramRun second = run_program_with({"--headless", "--frames", "5", "--data-dir", d});
        EXPECT_NE(second.status, 0);
        EXPECT_NE(second.err.find("data directory " + d + " is in use by another Brindlecrest game"),
                  std::string::npos)
            << second.err;
        EXPECT_EQ(second.out, "");
        // The settings can still be changed and read while the lock is held, since only a second
        // game is turned away.
        EXPECT_EQ(run_program_with({"prefs", "set", "total_coins", "57", "--data-dir", d}).status, 0);
        EXPECT_EQ(run_program_with({"prefs", "get", "total_coins", "--data-dir", d}).out, "57\n");
    }
    const ProgramRun after = run_program_with({"--headless", "--frames", "5", "--data-dir", d});
    EXPECT_EQ(after.status, 0) << after.err;
    // The game held the lock until it returned.
    HeldLock next(dir.path());
    EXPECT_TRUE(next.take());
}

TEST(ProgramTest, KilledGameDoesNotBlockTheNextStart) {
    test::TempDir dir;
    const std::string d = dir.path().string();
    // The game runs in the child itself, so the child's process id is the one expected in the lock
    // file.
    const pid_t game = fork();
    if (game == 0) {
        run_program_with({"--headless", "--frames", "10000000", "--data-dir", d});
        // _exit keeps the child from going on with the remaining tests or running the parent's
        // exit handlers.
        _exit(0);
    }
    // A game that holds the lock writes its process id into the lock file.
    const std::filesystem::path lock_file = dir.path() / "brindlecrest.lock";
    // The deadline turns a game that never takes the lock into a failure instead of a hang.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string holder;
    // The newline is part of the comparison, so an id read while half written, such as 12 of 1234,
    // does not count.
    while (holder != std::to_string(game) + "\n" && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(lock_file);
        holder.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // SIGKILL cannot be caught, so the game gets no chance to tidy up; the kernel drops the lock
    // as it closes the descriptors. The wait makes sure that has happened before the next start.
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    // Checked only after the kill, because a failed assertion returns at once and would leave the
    // child running.
    ASSERT_EQ(holder, std::to_string(game) + "\n") << "the game never took the lock";

    const ProgramRun next = run_program_with({"--headless", "--frames", "5", "--data-dir", d});
    EXPECT_EQ(next.status, 0) << next.err;
}

// A file-size limit refuses the saves as a full disk would: the game says so and ends with the
// code for unsaved progress instead of being killed in the middle of a write.
TEST(ProgramTest, AFileSizeLimitIsARefusedSaveNotAKill) {
    test::TempDir dir;
    const std::string d = dir.path().string();
    // This run has no limit, so the limited one below starts on a data directory that already
    // holds a game's files.
    ASSERT_EQ(run_program_with({"--headless", "--level", "1", "--autoplay", "0.9", "--seed", "1", "--data-dir", d}).status, 0);
    const pid_t game = fork();
    if (game == 0) {
        // The limit is 1024 bytes and is set in the child only, as it would otherwise apply to the
        // test process for good. A write past it raises SIGXFSZ, which by default ends the
        // process; with the signal ignored the write fails with an error instead.
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(run_program_with({"--headless", "--level", "2", "--autoplay", "0.9", "--seed", "1", "--data-dir", d}).status);
    }
    int status = 0;
    waitpid(game, &status, 0);
    // Tells an exit of the game's own from death by a signal, which has no exit status to compare.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 4);
}

TEST(ProgramTest, BadCommandLinesFailWithAMessage) {
    // In order: a number out of range, an unknown option, a get without a key, a set without a
    // value, an unknown prefs action and an unknown scene.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "-3"},
        {"--no-such-option"},
        {"prefs", "get"},
        {"prefs", "set", "key"},
        {"prefs", "drop", "key"},
        {"--headless", "--scene", "nowhere", "--frames", "1"},
    };
    test::TempDir dir;
    // Taken by value because the data directory is appended to each list, which keeps these runs
    // off the player's own settings.
    for (auto args : cases) {
        args.push_back("--data-dir");
        args.push_back(dir.path().string());
        const ProgramRun r = run_program_with(args);
        EXPECT_NE(r.status, 0) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
}

TEST(ProgramTest, AReportFileThatCannotBeWrittenFailsTheRunAndNamesTheFile) {
    test::TempDir dir;
    std::ofstream(dir.path() / "occupied") << "a file where a folder should be";
    const std::string under_a_file = (dir.path() / "occupied" / "report.json").string();
    // The first path lies below a regular file and cannot be opened. On Linux /dev/full opens but
    // refuses writes as a full disk does, so there the game is played and fails only over its
    // report.
    const struct {
        std::string report;
        bool headless;
        bool runs;  // the file opens, and only writing to it fails
    } cases[] = {{under_a_file, true, false}, {under_a_file, false, false}, {"/dev/full", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report + (c.headless ? " headless" : " windowed"));
        std::vector<std::string> args{"--level", "1", "--autoplay", "0.9", "--seed", "1", "--data-dir",
                                      (dir.path() / "data").string(), "--report", c.report};
        if (c.headless) args.push_back("--headless");
        const ProgramRun r = run_program_with(args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.report), std::string::npos) << r.err;
        // The closing "ran" line must appear exactly when the game was played, so a report that
        // cannot be opened has to stop the program before the run.
        EXPECT_EQ(r.out.find("ran ") != std::string::npos, c.runs) << r.out;
    }
}

TEST(ProgramTest, BrokenLevelFileStopsTheGameWithItsMessage) {
    // One directory stands in for the game's own data through BC_DATA_DIR; the other holds the
    // player's progress.
    test::TempDir data;
    test::TempDir progress;
    const std::string file = (data.path() / "levels.json").string();
    // The cases are text cut off in the middle, a required field left out, and a number too large
    // for a double. The message has to name the file and, where the JSON can be read, the level
    // and the field.
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"{\"levels\": [", file + ": not valid JSON"},
        {R"({"levels": [{"level": 1, "type": "shooting_range", "player_start_pos": [0, 1, 0]}]})",
         file + ": level 1: require_score is missing"},
        {R"({"levels": [{"level": 1, "type": "shooting_range", "player_start_pos": [0, 1, 0], "total_time": 1e400}]})",
         file + ": level 1: total_time is out of range"},
    };
    setenv("BC_DATA_DIR", data.path().c_str(), 1);
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the game reads it. Opening it again empties the file of the case before.
        std::ofstream(file) << c.text;
        const ProgramRun r = run_program_with({"--headless", "--frames", "5", "--data-dir", progress.path().string()});
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The loop uses EXPECT and not ASSERT, so this line is reached even after a failure and later
    // tests get the usual data again.
    unsetenv("BC_DATA_DIR");
}

// The release gate as the start-up scene keeps it, run after run on one install.
TEST(ProgramTest, TheReleaseGateFollowsTheDateAndStaysOpen) {
    test::TempDir dir;
    const std::string d = dir.path().string();
    // Runs the game once more on the shared directory and reads the gate it stored. The fallback
    // of -1 tells a key that was not written from a gate stored as shut, which is 0.
    const auto dev_rel_after = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--frames", "5", "--data-dir", d};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun r = run_program_with(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return SettingsStore(SettingsStore::file_in(dir.path())).get_int("dev_rel", -1);
    };
    // The order matters: shut the day before, open on the day itself, and still open at an earlier
    // date because the store remembers it.
    EXPECT_EQ(dev_rel_after({"--date", "2016-05-27"}), 0);
    EXPECT_EQ(dev_rel_after({"--date", "2016-05-28"}), 1);
    EXPECT_EQ(dev_rel_after({"--date", "2016-05-01"}), 1) << "the clock turned back";
    // A new directory is needed, since the gate in the first one is already open and would prove
    // nothing.
    test::TempDir developer;
    const ProgramRun r = run_program_with({"--headless", "--frames", "5", "--dev-build", "--date", "2016-05-27",
                                           "--data-dir", developer.path().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SettingsStore(SettingsStore::file_in(developer.path())).get_int("dev_rel"), 1)
        << "the testing mode's release year is 2010";

    // The country rule holds a release build's gate shut; a development build ignores it.
    for (const bool development : {false, true}) {
        // Each round starts from a new store with the country already in it. The date is past the
        // opening day, so only the country can hold the gate shut.
        test::TempDir held;
        SettingsStore(SettingsStore::file_in(held.path())).set_string("which_country", "Pakistan");
        std::vector<std::string> args{"--headless", "--frames", "5", "--date", "2016-06-01", "--data-dir",
                                      held.path().string()};
        if (development) args.push_back("--dev-build");
        ASSERT_EQ(run_program_with(args).status, 0);
        EXPECT_EQ(SettingsStore(SettingsStore::file_in(held.path())).get_int("dev_rel"), development ? 1 : 0);
    }
}

TEST(ProgramTest, ABrokenAdNetworksFileStopsTheGameWithItsMessage) {
    test::TempDir data;
    test::TempDir progress;
    // Everything else is copied from the shipped data, so the networks file written next is the
    // only one at fault.
    std::filesystem::copy(default_level_file().parent_path(), data.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const std::string file = (data.path() / "ad_networks.json").string();
    std::ofstream(file) << R"({"networks": [{"name": "admob", "fill_rate": 2}]})";
    setenv("BC_DATA_DIR", data.path().c_str(), 1);
    const ProgramRun r = run_program_with({"--headless", "--frames", "5", "--data-dir", progress.path().string()});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(file + ": networks[0].fill_rate must be from 0 to 1"), std::string::npos) << r.err;
    // Without the file the same data must start normally: a missing file is allowed, a wrong one
    // is not.
    std::filesystem::remove(file);
    const ProgramRun without = run_program_with({"--headless", "--frames", "5", "--data-dir", progress.path().string()});
    EXPECT_EQ(without.status, 0) << "no file, no networks: " << without.err;
    unsetenv("BC_DATA_DIR");
}

TEST(ProgramTest, ALevelBeyondTheShippedOnesSaysWhichExist) {
    test::TempDir dir;
    // The count is read from the shipped file, so the test still holds when levels are added.
    const std::size_t shipped = load_level_data(default_level_file()).levels.size();
    const ProgramRun r = run_program_with({"--headless", "--level", std::to_string(shipped + 1), "--data-dir", dir.path().string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("level " + std::to_string(shipped + 1) + " is not shipped; levels 1 to " + std::to_string(shipped) + " exist"),
              std::string::npos)
        << r.err;
}

TEST(ProgramTest, FreshRunWritesTheFirstRunValuesAndReachesTheMenu) {
    test::TempDir dir;
    const ProgramRun r = run_program_with({"--headless", "--frames", "600", "--seed", "3", "--data-dir", dir.path().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ending in scene 'main_menu'"), std::string::npos) << r.out;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    EXPECT_EQ(store.get_int("total_coins"), 10);
    EXPECT_EQ(store.get_int("levels_unlocked"), 1);
    // 1 is consent given, which is the default of --consent when the option is left out; a refusal
    // is stored as 2.
    EXPECT_EQ(store.get_int("UserConsent"), 1);
    // A level's stars stand at the index of its number, so 101 characters reach from an unused
    // place 0 to level 100.
    EXPECT_EQ(store.get_string("stars_value1"), std::string(101, '0'));
}

TEST(ProgramTest, AHeadlessRefusalOfConsentIsStoredAndKeptByLaterRuns) {
    test::TempDir dir;
    const std::vector<std::string> run = {"--headless", "--frames", "600", "--seed", "3", "--data-dir", dir.path().string()};
    std::vector<std::string> deny = run;
    deny.insert(deny.end(), {"--consent", "deny"});
    // The two later runs leave --consent out, and its default is to accept. The stored 2 must win
    // over that default, and a refusal must not keep the game from the menu.
    for (const auto& args : {deny, run, run}) {
        const ProgramRun r = run_program_with(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("ending in scene 'main_menu'"), std::string::npos) << r.out;
        EXPECT_EQ(SettingsStore(SettingsStore::file_in(dir.path())).get_int("UserConsent"), 2);
    }
}

}  // namespace
}  // namespace bc
