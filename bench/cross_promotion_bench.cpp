#include <benchmark/benchmark.h>

#include "content/promo_pictures.h"

// What the cross-promotion placements cost a window the first time it shows them: painting one
// of the interstitial's full-screen preset pictures and the five icons of the banner or the
// icon placement. The headless game never paints them.
namespace bc {
namespace {

void BM_PaintPromoInterstitial(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(make_promo_interstitial_pictures(1).front()->rgba().data());
}
BENCHMARK(BM_PaintPromoInterstitial)->Unit(benchmark::kMillisecond);

void BM_PaintPromoIcons(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& p : make_promo_icon_pictures(5)) benchmark::DoNotOptimize(p->rgba().data());
    }
}
BENCHMARK(BM_PaintPromoIcons)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
