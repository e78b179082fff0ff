#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/engine/log.h"
#include "platform/services/analytics_event_log.h"
#include "platform/services/analytics_service.h"
#include "scratch_dir.h"

namespace bc {
namespace {

using bench::ScratchDir;

// One event recorded: formatted, appended and on disk before the call returns, as at a level
// start or before an ad.
void record_one_event(benchmark::State& state) {
    const ScratchDir dir("analytics_bench");
    Log log;
    AnalyticsService analytics(dir.path(), log);
    for (auto _ : state) analytics.send_event("bc_For_Unity", {{"_Ad_count", 7}});
    state.counters["events"] = static_cast<double>(analytics.recorded());
}
BENCHMARK(record_one_event)->Unit(benchmark::kMicrosecond);

// The whole log read back, as `brindlecrest events` does, for logs of several sizes.
void read_the_log(benchmark::State& state) {
    const ScratchDir dir("analytics_bench");
    Log log;
    AnalyticsService analytics(dir.path(), log);
    const std::string line = event_line({"2016-05-28T09:04:05.007Z", "bc_Level_Start", {{"level_number", 1}}});
    {
        std::FILE* out = std::fopen(analytics.file().c_str(), "w");
        for (long i = 0; i < state.range(0); ++i) std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
    for (auto _ : state) benchmark::DoNotOptimize(read_event_log(analytics.file()).events.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(read_the_log)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
