#include <benchmark/benchmark.h>

#include "content/music_synth.h"
#include "content/promo_pictures.h"
#include "platform/engine/world.h"
#include "platform/media/background_warmup.h"

// What the start-up's warm-up takes off the frame that switches to the menu: synthesising the
// menu's music and painting the cross-promotion presets (made afresh here each time; the game
// makes them once a run), and what the start-up's frame pays instead: starting the thread.
namespace bc {
namespace {

void make_menu_music_and_presets() {
    benchmark::DoNotOptimize(synthesise_game_music(GameMusic::menu).data());
    for (const auto& p : make_promo_interstitial_pictures(5)) benchmark::DoNotOptimize(p->rgba().data());
    for (const auto& p : make_promo_icon_pictures(5)) benchmark::DoNotOptimize(p->rgba().data());
    benchmark::DoNotOptimize(make_disc_picture()->rgba().data());
}

void menu_warmup_work(benchmark::State& state) {
    for (auto _ : state) make_menu_music_and_presets();
}
BENCHMARK(menu_warmup_work)->Unit(benchmark::kMillisecond);

void menu_warmup_start(benchmark::State& state) {
    World world;
    BackgroundWarmup& warmup = world.system<BackgroundWarmup>();
    for (auto _ : state) {
        warmup.add(make_menu_music_and_presets);
        warmup.start();
        state.PauseTiming();
        warmup.finish();
        state.ResumeTiming();
    }
}
BENCHMARK(menu_warmup_start)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
