#include <benchmark/benchmark.h>

#include "content/game_content.h"
#include "content/level_data.h"
#include "platform/engine/world.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"
#include "scratch_dir.h"

// What the ad package's screens cost a frame of the menu: a frame with nothing shown, a frame
// with the banner along the bottom (its overlay looks each frame for widgets made over it), a
// frame with an interstitial counting down, and the overlay built anew over a freshly loaded
// scene.
namespace bc {
namespace {

class MenuWithAds {
public:
    MenuWithAds() : store_(SettingsStore::file_in(dir_.path())) {
        world_.set_service(&store_);
        world_.set_service(&ads_);
        register_game_content(world_, load_level_data(default_level_file()));
        store_.set_int("language_selected", 1);
        world_.load_scene_now("main_menu");
        ads_.initialize(world_);
        step();
    }
    World& world() { return world_; }
    AdMediation& ads() { return ads_; }
    void step() { world_.step(1.0f / 60.0f); }

private:
    bench::ScratchDir dir_{"ads_bench"};
    SettingsStore store_;
    World world_{1};
    // One network that always has an ad, its banners allowed.
    AdMediation ads_{store_, AdNetworkSettings{{{"admob", 1.0f}}, true}};
};

// Argument 0: nothing shown; 1: the banner; 2: an interstitial counting down.
void menu_frame(benchmark::State& state) {
    MenuWithAds game;
    if (state.range(0) == 1) game.ads().show_banner();
    if (state.range(0) == 2) game.ads().show_interstitial();
    game.step();
    for (auto _ : state) game.step();
}
BENCHMARK(menu_frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void overlay_raised_over_a_new_scene(benchmark::State& state) {
    MenuWithAds game;
    game.ads().show_banner();
    game.step();
    for (auto _ : state) {
        state.PauseTiming();
        game.world().load_scene_now("main_menu");
        state.ResumeTiming();
        // The first frame of the new scene finds the banner covered and builds it on top.
        game.step();
    }
}
BENCHMARK(overlay_raised_over_a_new_scene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
