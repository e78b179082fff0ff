#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/services/settings_store.h"
#include "scratch_dir.h"

namespace bc {
namespace {

using bench::ScratchDir;

namespace fs = std::filesystem;

// Times each run of `body` and sets the median as a counter: on a disk shared with other work a
// few slow syncs pull the mean far from the usual case.
template <class Body>
void timed_with_median(benchmark::State& state, Body body) {
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!body()) break;
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (seconds.empty()) return;
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    state.counters["median_us"] = *middle * 1e6;
}

// About the 70 keys of a player's store after some missions with a few rifles.
void fill_like_a_played_store(const fs::path& file) {
    SettingsStore store(file);
    store.update([](SettingsStore::Editor& edit) {
        for (const char* key : {"total_coins", "levels_unlocked", "level_start_count", "Admob_ad_count",
                                "Unity_ad_count", "Home_ad_count", "Reward_ad_count", "air_strike_count",
                                "medic_pack_count", "yes_no_rate_us", "rate_us_pressed", "language_selected",
                                "weapon_sel_1", "UserConsent", "grenade_count", "tut"}) {
            edit.set_int(key, 7);
        }
        for (const char* key : {"sen_value", "fake_loading_time_factor", "level_end_total_fps", "music_value",
                                "sound_value"}) {
            edit.set_float(key, 1.0f);
        }
        for (const char* key : {"stars_value1", "stars_value2", "stars_value3"}) {
            edit.set_string(key, std::string(101, '2'));
        }
        edit.set_string("which_country", "Norway");
        for (int level = 1; level <= 5; ++level) edit.set_int("level_no_" + std::to_string(level) + "_fail_count", 1);
        for (int rifle = 1; rifle <= 10; ++rifle) {
            const std::string number = std::to_string(rifle);
            edit.set_int("weapons_unlocked_" + number, rifle < 4);
            for (const char* upgrade : {"_clipsize", "_damage", "_zoom"}) {
                edit.set_int("weapon_" + number + upgrade, 2);
            }
        }
    });
}

// Opening runs the full integrity check, a header check and reads every row.
void open_played_store(benchmark::State& state) {
    const ScratchDir dir("store_bench");
    fill_like_a_played_store(SettingsStore::file_in(dir.path()));
    for (auto _ : state) {
        const SettingsStore store(SettingsStore::file_in(dir.path()));
        benchmark::DoNotOptimize(store.get_int("total_coins"));
    }
}
BENCHMARK(open_played_store)->Unit(benchmark::kMicrosecond);

// The end of a won mission: coins, unlocked levels, stars and a counter, in one transaction.
void update_four_keys(benchmark::State& state) {
    const ScratchDir dir("store_bench");
    fill_like_a_played_store(SettingsStore::file_in(dir.path()));
    SettingsStore store(SettingsStore::file_in(dir.path()));
    int level = 1;
    std::string stars(101, '0');
    timed_with_median(state, [&] {
        stars[level % 30 + 1] = '3';
        const bool saved = store.update([&](SettingsStore::Editor& edit) {
            edit.add_int("total_coins", 40);
            edit.set_int("levels_unlocked", ++level);
            edit.set_string("stars_value1", stars);
            edit.add_int("level_start_count", 1);
        });
        if (!saved) state.SkipWithError(store.write_problem().c_str());
        return saved;
    });
}
BENCHMARK(update_four_keys)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same four changes as four writes of their own, for comparison.
void four_single_writes(benchmark::State& state) {
    const ScratchDir dir("store_bench");
    fill_like_a_played_store(SettingsStore::file_in(dir.path()));
    SettingsStore store(SettingsStore::file_in(dir.path()));
    int level = 1;
    for (auto _ : state) {
        const bool saved = store.add_int("total_coins", 40) && store.set_int("levels_unlocked", ++level) &&
                           store.set_string("stars_value1", std::string(101, '3')) &&
                           store.add_int("level_start_count", 1);
        if (!saved) state.SkipWithError(store.write_problem().c_str());
    }
}
BENCHMARK(four_single_writes)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the disk alone costs: one page written over in place and synced, as a durable commit
// does four times (the journal, its header, the database, the journal's header cleared).
void sync_of_one_page(benchmark::State& state) {
    const ScratchDir dir("store_bench");
    const fs::path file = dir.path() / "page";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        state.SkipWithError("cannot create the file");
        return;
    }
    const std::string page(4096, 'p');
    timed_with_median(state, [&] {
        const bool synced = pwrite(fd, page.data(), page.size(), 0) == static_cast<ssize_t>(page.size()) && fdatasync(fd) == 0;
        if (!synced) state.SkipWithError("the write or its sync failed");
        return synced;
    });
    ::close(fd);
}
BENCHMARK(sync_of_one_page)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
