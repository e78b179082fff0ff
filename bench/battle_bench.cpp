#include <benchmark/benchmark.h>

#include "content/battle_pictures.h"
#include "platform/services/network_reachability.h"

// What the battle menu costs: the network check it makes every frame of a search, and the
// first painting of the avatars and flags, which only a window pays.
namespace bc {
namespace {

void BM_NetworkReachability(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(desktop_network_reachability());
}
BENCHMARK(BM_NetworkReachability);

void BM_PaintBattlePictures(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& pictures : {make_avatar_pictures(), make_continent_flags()}) {
            for (const auto& p : pictures) benchmark::DoNotOptimize(p->rgba().data());
        }
    }
}
BENCHMARK(BM_PaintBattlePictures)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
