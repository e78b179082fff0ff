#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_stats.h"
#include "app/options.h"
#include "run_program_helper.h"

namespace bc {
namespace {

using Parsed = test::ParsedOptions;

Parsed parse(std::vector<std::string> args) { return test::parse_with(std::move(args)); }

TEST(WindowOptionsTest, DefaultsAreA1280x720SynchronisedWindowWithoutExtras) {
    const Parsed p = parse({});
    ASSERT_FALSE(p.code);
    EXPECT_EQ(p.options.window.width, 1280);
    EXPECT_EQ(p.options.window.height, 720);
    EXPECT_FALSE(p.options.window.fullscreen);
    EXPECT_TRUE(p.options.window.vsync);
    EXPECT_TRUE(p.options.window.screenshot.empty());
    EXPECT_FALSE(p.options.window.stats);
}

TEST(WindowOptionsTest, CommandLineSetsTheWindowAndItsFrameLimit) {
    const Parsed p = parse({"--window", "800x600", "--fullscreen", "--no-vsync", "--frames", "12", "--screenshot",
                            "/tmp/shot.png", "--stats"});
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_EQ(p.options.window.width, 800);
    EXPECT_EQ(p.options.window.height, 600);
    EXPECT_TRUE(p.options.window.fullscreen);
    EXPECT_FALSE(p.options.window.vsync);
    EXPECT_EQ(p.options.window.frames, 12);
    EXPECT_EQ(p.options.window.screenshot, "/tmp/shot.png");
    EXPECT_TRUE(p.options.window.stats);
}

TEST(WindowOptionsTest, BadWindowOptionsFailWithAMessage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--window", "800"},        {"--window", "x600"},    {"--window", "800x"},  {"--window", "100x600"},
        {"--window", "800x20000"},  {"--window", "-800x600"}, {"--window", "8e2x600"}, {"--window", "999999999x600"},
        {"--screenshot", "a.png"},  // a picture of which frame?
    };
    for (const auto& args : cases) {
        const Parsed p = parse(args);
        ASSERT_TRUE(p.code) << args[0] << ' ' << args[1];
        EXPECT_NE(*p.code, 0) << args[1];
        EXPECT_FALSE(p.err.empty()) << args[1];
    }
}

TEST(FrameStatsTest, SummarisesFrameTimes) {
    FrameStats none;
    EXPECT_EQ(none.median(), 0.0);
    EXPECT_EQ(none.percentile(99.0), 0.0);
    EXPECT_EQ(none.max(), 0.0);

    FrameStats stats;
    // 100 frames of 1..100 ms, added out of order.
    for (int i = 0; i < 100; ++i) stats.add((i * 37 % 100 + 1) / 1000.0);
    EXPECT_EQ(stats.count(), 100u);
    EXPECT_DOUBLE_EQ(stats.median(), 0.0505);
    EXPECT_DOUBLE_EQ(stats.percentile(99.0), 0.099);
    EXPECT_DOUBLE_EQ(stats.percentile(100.0), 0.100);
    EXPECT_DOUBLE_EQ(stats.max(), 0.100);
    std::ostringstream out;
    stats.report(out);
    EXPECT_EQ(out.str(), "100 frames; frame time median 50.50 ms, 99th percentile 99.00 ms, max 100.00 ms\n");

    FrameStats odd;
    for (double s : {0.03, 0.01, 0.02}) odd.add(s);
    EXPECT_DOUBLE_EQ(odd.median(), 0.02);
}

}  // namespace
}  // namespace bc
