#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "content/game_content.h"
#include "content/level_data.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/game_data.h"
#include "platform/engine/world.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"
#include "platform/ui/ui.h"

// The frame in which a won mission of shipped level 1 ends, beside an ordinary frame of its play:
// at the end the coins, the next level, the level reward and the stars go to the settings store
// on disk (under the system's temporary folder) and the results panel fills.
namespace bc {
namespace {

namespace fs = std::filesystem;

constexpr float frame = 1.0f / 60.0f;

class ScratchDir {
public:
    ScratchDir() : path_(fs::temp_directory_path() / ("mission_end_bench." + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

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

void mission_end_frame(benchmark::State& state) {
    const LevelData levels = load_level_data(default_level_file());
    ScratchDir dir;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    AdMediation ads(store);
    for (auto _ : state) {
        state.PauseTiming();
        {
            LevelOne level(store, ads, levels);
            level.win_and_wait();
            state.ResumeTiming();
            while (!level.gui().is_game_ended) level.world().step(frame);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(mission_end_frame)->Unit(benchmark::kMillisecond)->Iterations(40);

void mission_play_frame(benchmark::State& state) {
    const LevelData levels = load_level_data(default_level_file());
    ScratchDir dir;
    SettingsStore store(SettingsStore::file_in(dir.path()));
    AdMediation ads(store);
    LevelOne level(store, ads, levels);
    for (auto _ : state) level.world().step(frame);
}
BENCHMARK(mission_play_frame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
