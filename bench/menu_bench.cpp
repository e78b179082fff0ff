#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "content/game_content.h"
#include "content/level_data.h"
#include "content/music_synth.h"
#include "core/game_data.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"
#include "scratch_dir.h"

// The menu as a headless run meets it: building the menu scene, showing a mission's level list
// (30 buttons locked or opened, their stars, the list aimed at the newest level), a frame of the
// menu while the keyboard focus is held (the focus frame looks up what lies on top), and the
// first-use synthesis of the two pieces of music, which only a window pays.
namespace bc {
namespace {

using bench::ScratchDir;

namespace fs = std::filesystem;

// A returning player's game on the menu, halfway through the second mission.
class MenuGame {
public:
    MenuGame() : store_(SettingsStore::file_in(dir_.path())) {
        world_.set_service(&store_);
        world_.set_service(&ads_);
        register_game_content(world_, load_level_data(default_level_file()));
        store_.set_int("language_selected", 1);
        store_.set_int("levels_unlocked", 45);
        store_.set_string("stars_value1", "0" + std::string(30, '3') + std::string(70, '0'));
        world_.load_scene_now("main_menu");
        world_.step(1.0f / 60.0f);
    }
    World& world() { return world_; }
    void step() { world_.step(1.0f / 60.0f); }

private:
    ScratchDir dir_{"menu_bench"};
    SettingsStore store_;
    AdMediation ads_{store_};
    World world_{1};
};

void menu_scene_build(benchmark::State& state) {
    MenuGame game;
    for (auto _ : state) {
        game.world().load_scene_now("main_menu");
        state.PauseTiming();
        game.step();
        state.ResumeTiming();
    }
}
BENCHMARK(menu_scene_build)->Unit(benchmark::kMillisecond);

void level_list_shown(benchmark::State& state) {
    MenuGame game;
    Object& menu = *game.world().find("main_menu");
    for (auto _ : state) {
        game.world().send_message(menu, "mission_btn_pressed"_msg, 1);
        game.step();
        state.PauseTiming();
        game.world().send_message(menu, "back_of_level_selection_pressed"_msg);
        game.step();
        state.ResumeTiming();
    }
}
BENCHMARK(level_list_shown)->Unit(benchmark::kMicrosecond);

void menu_frame_with_focus(benchmark::State& state) {
    MenuGame game;
    game.world().system<Input>().key_down("Tab");
    game.step();
    game.world().system<Input>().key_up("Tab");
    for (auto _ : state) game.step();
}
BENCHMARK(menu_frame_with_focus)->Unit(benchmark::kMicrosecond);

void music_first_use(benchmark::State& state) {
    for (auto _ : state) {
        for (GameMusic piece : {GameMusic::menu, GameMusic::mission}) {
            benchmark::DoNotOptimize(synthesise_game_music(piece).data());
        }
    }
}
BENCHMARK(music_first_use)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
