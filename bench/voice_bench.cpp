#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "content/voice_clips.h"
#include "platform/media/wav_file.h"

namespace bc {
namespace {

std::vector<std::filesystem::path> shipped_lines() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(default_voice_dir())) {
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    }
    return files;
}

// What a process pays once for the lengths of every spoken line: their headers alone.
void read_every_line_header(benchmark::State& state) {
    const auto files = shipped_lines();
    for (auto _ : state) {
        for (const auto& file : files) benchmark::DoNotOptimize(read_wav_info(file));
    }
    state.SetLabel(std::to_string(files.size()) + " files");
}
BENCHMARK(read_every_line_header)->Unit(benchmark::kMicrosecond);

// What a window pays the first time it plays every line: reading and decoding the samples.
void decode_every_line(benchmark::State& state) {
    const auto files = shipped_lines();
    for (auto _ : state) {
        for (const auto& file : files) {
            const AudioClip clip = load_wav_clip("line", file);
            benchmark::DoNotOptimize(clip.samples().data());
        }
    }
}
BENCHMARK(decode_every_line)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
