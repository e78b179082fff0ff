#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/sound_synth.h"

namespace bc {
namespace {

// What a windowed run pays, once, the first time it plays every sound; a headless run never does.
void synthesise_all_sounds(benchmark::State& state) {
    for (auto _ : state) {
        for (GameSound id : all_game_sounds) benchmark::DoNotOptimize(synthesise_game_sound(id));
    }
}
BENCHMARK(synthesise_all_sounds)->Unit(benchmark::kMillisecond);

void synthesise_one_sound(benchmark::State& state) {
    const GameSound id = all_game_sounds[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(game_sound_name(id)));
    for (auto _ : state) benchmark::DoNotOptimize(synthesise_game_sound(id));
}
BENCHMARK(synthesise_one_sound)->DenseRange(0, static_cast<std::int64_t>(all_game_sounds.size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
