#include <benchmark/benchmark.h>

#include <string>

#include "content/store_links_config.h"
#include "menus/Language_Changer_Manager.h"
#include "platform/services/right_to_left.h"

// What a language change costs: reading and checking one shipped language file, and shaping
// the longest Arabic label of the menu (each Arabic label is shaped once a time it is shown).
namespace bc {
namespace {

void BM_ReadLanguageFile(benchmark::State& state) {
    const auto file = default_store_links_file().parent_path() / "languages" / "arabic.xml";
    for (auto _ : state) {
        LanguageFile read = Language_Changer_Manager::read_file(file, 5);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadLanguageFile);

void BM_ShapeArabicLabel(benchmark::State& state) {
    const std::string label = "هل تستمتع بلعبة Brindlecrest؟ هل تقيّمها؟";
    for (auto _ : state) {
        std::string shown = shape_right_to_left(label);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_ShapeArabicLabel);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
