#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/services/settings_store.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder; on a real disk, fsync costs what it
// costs a player.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "brindlecrest-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    fs::path store_file() const { return SettingsStore::file_in(path_); }

private:
    fs::path path_;
};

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
    const BenchDir dir;
    fill_like_a_played_store(dir.store_file());
    for (auto _ : state) {
        const SettingsStore store(dir.store_file());
        benchmark::DoNotOptimize(store.get_int("total_coins"));
    }
}
BENCHMARK(open_played_store)->Unit(benchmark::kMicrosecond);

// The end of a won mission: coins, unlocked levels, stars and a counter, in one transaction.
void update_four_keys(benchmark::State& state) {
    const BenchDir dir;
    fill_like_a_played_store(dir.store_file());
    SettingsStore store(dir.store_file());
    int level = 1;
    std::string stars(101, '0');
    for (auto _ : state) {
        stars[level % 30 + 1] = '3';
        const bool saved = store.update([&](SettingsStore::Editor& edit) {
            edit.add_int("total_coins", 40);
            edit.set_int("levels_unlocked", ++level);
            edit.set_string("stars_value1", stars);
            edit.add_int("level_start_count", 1);
        });
        if (!saved) state.SkipWithError(store.write_problem().c_str());
    }
}
BENCHMARK(update_four_keys)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same four changes as four writes of their own, for comparison.
void four_single_writes(benchmark::State& state) {
    const BenchDir dir;
    fill_like_a_played_store(dir.store_file());
    SettingsStore store(dir.store_file());
    int level = 1;
    for (auto _ : state) {
        const bool saved = store.add_int("total_coins", 40) && store.set_int("levels_unlocked", ++level) &&
                           store.set_string("stars_value1", std::string(101, '3')) &&
                           store.add_int("level_start_count", 1);
        if (!saved) state.SkipWithError(store.write_problem().c_str());
    }
}
BENCHMARK(four_single_writes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
