#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "content/game_content.h"
#include "content/hud_pictures.h"
#include "content/level_data.h"
#include "content/scope_picture.h"
#include "content/sound_synth.h"
#include "core/GameManager.h"
#include "core/game_data.h"
#include "platform/engine/world.h"
#include "platform/media/renderer.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"
#include "platform/ui/image.h"
#include "scratch_dir.h"

// Building the mission scene of a shipped level after the start-up, as a headless run does:
// nothing is painted, synthesised or generated ("Time"). Beside it, in the same run, the pair:
// the same build followed by what the window's first frames add to it, every picture, mesh and
// sound the scene holds made ("with_first_use_ms"), and the ratio of the two. Art that every
// scene shares (the scope picture, the rifles, the sounds) is made in the first iteration only,
// as in a window's later missions; `shared_art_first_use` is what that first time costs a window
// and what a headless run no longer pays at all.
namespace bc {
namespace {

using bench::ScratchDir;

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A game past its start-up, on the menu, with every level open.
class StartedGame {
public:
    StartedGame() : store_(SettingsStore::file_in(dir_.path())), levels_(load_level_data(default_level_file())) {
        world_.set_service(&store_);
        world_.set_service(&ads_);
        register_game_content(world_, levels_);
        store_.set_int("levels_unlocked", static_cast<int>(levels_.levels.size()));
        // A returning player: the consent question was answered, so the start-up goes on to the menu.
        ads_.set_user_consent(true);
        world_.load_scene_now("startup");
        for (int frame = 0; frame < 600 && world_.scene_name() != "main_menu"; ++frame) world_.step(1.0f / 60.0f);
        game_data::Instance(world_).set_gameMode(0);
    }

    World& world() { return world_; }
    int level_count() const { return static_cast<int>(levels_.levels.size()); }

private:
    ScratchDir dir_{"scene_build_bench"};
    SettingsStore store_;
    AdMediation ads_{store_};
    LevelData levels_;
    World world_{1};
};

// What the window's caches and sound device do the first time they draw and play the scene.
void make_everything_the_scene_holds(World& world) {
    for (const auto& object : world.objects()) {
        for (const Image* image : object->get_all<Image>()) {
            if (image->picture) benchmark::DoNotOptimize(image->picture->rgba().data());
        }
        for (const Renderer* renderer : object->get_all<Renderer>()) {
            if (renderer->mesh) benchmark::DoNotOptimize(renderer->mesh->data().positions.data());
        }
    }
    for (GameSound id : all_game_sounds) benchmark::DoNotOptimize(game_sound(id)->samples().data());
}

void scene_build(benchmark::State& state) {
    StartedGame game;
    const int level = static_cast<int>(state.range(0));
    if (level > game.level_count()) {
        state.SkipWithError("no such shipped level");
        return;
    }
    double built = 0.0, with_first_use = 0.0;
    for (auto _ : state) {
        GameManager::level_no = level;
        const Clock::time_point start = Clock::now();
        game.world().load_scene_now("1");
        const double build = seconds_since(start);
        state.PauseTiming();
        make_everything_the_scene_holds(game.world());
        with_first_use += seconds_since(start);
        // A frame between loads, as in play: it lets the world put away what the last load removed.
        game.world().step(1.0f / 60.0f);
        state.ResumeTiming();
        state.SetIterationTime(build);
        built += build;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["with_first_use_ms"] = with_first_use * 1e3 / runs;
    state.counters["with/without"] = built > 0.0 ? with_first_use / built : 0.0;
}
// Level 1, and 10: the last shipped level, with the most boards and the widest range.
BENCHMARK(scene_build)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void shared_art_first_use(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(paint_scope(default_scope_picture_size).data());
        benchmark::DoNotOptimize(make_crosshair_picture()->rgba().data());
        benchmark::DoNotOptimize(make_wind_arrow_picture()->rgba().data());
        for (GameSound id : all_game_sounds) benchmark::DoNotOptimize(synthesise_game_sound(id).samples().data());
    }
}
BENCHMARK(shared_art_first_use)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
