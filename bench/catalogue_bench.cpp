#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/world.h"
#include "platform/services/http_client.h"
#include "platform/services/jpeg_picture.h"

// What the cross-promotion downloads cost a frame: decoding an interstitial picture and an
// icon from the sample folder, and the once-a-frame drive of transfers that wait for a server
// that never answers (the worst a stalled network does to every frame).
namespace bc {
namespace {

std::string sample(const char* path) {
    std::ifstream in(std::string(BC_SOURCE_DIR "/tools/promo_sample/") + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void BM_DecodeInterstitialPicture(benchmark::State& state) {
    const std::string bytes = sample("inst/1.jpg");
    for (auto _ : state) {
        JpegPicture decoded = decode_jpeg_picture(bytes, PictureLimits{});
        if (!decoded.picture) state.SkipWithError(decoded.error.c_str());
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DecodeInterstitialPicture);

void BM_DecodeIcon(benchmark::State& state) {
    const std::string bytes = sample("studio-ashwood/tank-wars.jpg");
    for (auto _ : state) {
        JpegPicture decoded = decode_jpeg_picture(bytes, PictureLimits{});
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DecodeIcon);

// A loopback port whose connections the kernel takes into its backlog and nobody answers.
int silent_listener(int& port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(s, 64);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    return s;
}

// Asks the silent listener at `port` for `count` pictures at once.
std::vector<std::shared_ptr<const HttpRequest>> ask_for_pictures(HttpClient& http, int port, std::int64_t count) {
    std::vector<std::shared_ptr<const HttpRequest>> requests;
    for (std::int64_t i = 0; i < count; ++i) {
        requests.push_back(http.get("https://127.0.0.1:" + std::to_string(port) + "/inst/" + std::to_string(i) + ".jpg"));
    }
    return requests;
}

void BM_FrameDriveOfStalledTransfers(benchmark::State& state) {
    int port = 0;
    const int listener = silent_listener(port);
    World world;
    HttpClient& http = world.system<HttpClient>();
    const auto requests = ask_for_pictures(http, port, state.range(0));
    for (auto _ : state) http.begin_frame(world);
    state.counters["in_flight"] = static_cast<double>(http.in_flight());
    close(listener);
}
BENCHMARK(BM_FrameDriveOfStalledTransfers)->Arg(1)->Arg(8)->Arg(16);

// The frame in which N new connections begin their TLS handshakes (the connections themselves
// were opened the frame before): what the start-up's first downloads cost the frame they start.
void BM_FrameStartingHandshakes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            // A listener of its own each time, so connections never queue up unanswered.
            int port = 0;
            const int listener = silent_listener(port);
            World world;
            HttpClient& http = world.system<HttpClient>();
            const auto requests = ask_for_pictures(http, port, state.range(0));
            http.begin_frame(world);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            state.ResumeTiming();
            http.begin_frame(world);
            state.PauseTiming();
            close(listener);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameStartingHandshakes)->Arg(1)->Arg(4)->Arg(16)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
