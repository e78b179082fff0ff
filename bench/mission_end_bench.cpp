#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "content/level_data.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/game_data.h"
#include "platform/engine/world.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"
#include "platform/ui/ui.h"
#include "scratch_dir.h"

// The frame in which a won mission of shipped level 1 ends, beside an ordinary frame of its play:
// at the end the coins, the next level, the level reward and the stars go to the settings store
// on disk in one durable commit and the results panel fills. The end frame's wall time ("Time")
// against its CPU time ("CPU") is the pair: what wall time has beyond CPU time is the wait for
// the disk to make the commit durable. The medians beside the means keep a disk shared with other
// work from hiding the usual frame. The same frame with the store on a memory file system,
// where a sync costs nothing, shows the frame without that wait.
namespace bc {
namespace {

using bench::ScratchDir;

constexpr const char* name_of_bench = "mission_end_bench";

namespace fs = std::filesystem;

constexpr float frame = 1.0f / 60.0f;
constexpr int end_frames = 200;

// Wall and CPU time of the calling thread, read together.
struct Clocks {
    double wall = 0.0;
    double cpu = 0.0;

    static Clocks now() {
        timespec cpu_time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu_time);
        const auto wall_time = std::chrono::steady_clock::now().time_since_epoch();
        return {std::chrono::duration<double>(wall_time).count(),
                static_cast<double>(cpu_time.tv_sec) + static_cast<double>(cpu_time.tv_nsec) * 1e-9};
    }
    Clocks operator-(const Clocks& earlier) const { return {wall - earlier.wall, cpu - earlier.cpu}; }
};

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Level 1 of a player who has not won it yet, started and running.
class LevelOne {
public:
    LevelOne(SettingsStore& store, AdMediation& ads, const LevelData& levels) : world_(1) {
        world_.set_service(&store);
        world_.set_service(&ads);
        register_game_content(world_, levels);
        store.set_int("levels_unlocked", 1);
        GameManager::level_no = 1;
        game_data::Instance(world_).set_gameMode(0);
        world_.load_scene_now("1");
        world_.step(frame);
        world_.step(frame);
        if (Object* tap = world_.find("tap_to_start")) world_.system<Ui>().press(*tap);
        world_.step(frame);
        Object* rules = world_.find_with_tag("ingamegui");
        gui_ = rules->get<InGameGUI>();
        manager_ = rules->get<GameManager>();
    }

    World& world() { return world_; }
    InGameGUI& gui() { return *gui_; }

    // Reaches the score and steps up to the frame before the end is due.
    void win_and_wait() {
        gui_->current_score = gui_->total_score_req;
        manager_->game_win_called();
        const double due = world_.time().now + 1.5;
        while (world_.time().now + frame < due) world_.step(frame);
    }

private:
    World world_;
    InGameGUI* gui_ = nullptr;
    GameManager* manager_ = nullptr;
};

// Times the end frames of missions won one after another on a store in `folder`.
void end_frames_with_store_in(benchmark::State& state, const fs::path& folder) {
    if (!fs::is_directory(folder)) {
        state.SkipWithError(("no folder " + folder.string()).c_str());
        return;
    }
    const LevelData levels = load_level_data(default_level_file());
    ScratchDir dir(name_of_bench, folder);
    SettingsStore store(SettingsStore::file_in(dir.path()));
    AdMediation ads(store);
    std::vector<double> walls, cpus;
    for (auto _ : state) {
        state.PauseTiming();
        {
            LevelOne level(store, ads, levels);
            level.win_and_wait();
            const Clocks start = Clocks::now();
            state.ResumeTiming();
            while (!level.gui().is_game_ended) level.world().step(frame);
            state.PauseTiming();
            const Clocks spent = Clocks::now() - start;
            walls.push_back(spent.wall);
            cpus.push_back(spent.cpu);
        }
        state.ResumeTiming();
    }
    if (!store.write_problem().empty()) state.SkipWithError(store.write_problem().c_str());
    const double wall = median(walls), cpu = median(cpus);
    state.counters["wall_median_ms"] = wall * 1e3;
    state.counters["cpu_median_ms"] = cpu * 1e3;
    state.counters["wall/cpu"] = cpu > 0.0 ? wall / cpu : 0.0;
}

void mission_end_frame(benchmark::State& state) { end_frames_with_store_in(state, fs::temp_directory_path()); }
BENCHMARK(mission_end_frame)->Unit(benchmark::kMillisecond)->Iterations(end_frames);

void mission_end_frame_on_memory_disk(benchmark::State& state) { end_frames_with_store_in(state, "/dev/shm"); }
BENCHMARK(mission_end_frame_on_memory_disk)->Unit(benchmark::kMillisecond)->Iterations(end_frames);

void mission_play_frame(benchmark::State& state) {
    const LevelData levels = load_level_data(default_level_file());
    ScratchDir dir(name_of_bench);
    SettingsStore store(SettingsStore::file_in(dir.path()));
    AdMediation ads(store);
    LevelOne level(store, ads, levels);
    for (auto _ : state) level.world().step(frame);
}
BENCHMARK(mission_play_frame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
