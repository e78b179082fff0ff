/*
 * Checks how command line arguments become window settings, and how frame times become a summary
 * for each scene. The option tests go through a helper that calls the parser without running the
 * program; they look at the code first, which is empty when the program should go on. The
 * statistics tests feed known frames to FrameStats, compare its summaries and its printed report,
 * and try the median and percentile functions on small lists.
 */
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
    // Sizes fail by a missing half, by a sign or exponent, and by range: 100 is too narrow and
    // 20000 too high. The last case asks for a screenshot without a frame count.
    const std::vector<std::vector<std::string>> cases = {
        {"--window", "800"},        {"--window", "x600"},    {"--window", "800x"},  {"--window", "100x600"},
        {"--window", "800x20000"},  {"--window", "-800x600"}, {"--window", "8e2x600"}, {"--window", "999999999x600"},
        {"--screenshot", "a.png"},  // a picture of which frame?
    };
    for (const auto& args : cases) {
        const Parsed p = parse(args);
        // This has to stop the test when no code is set, because the next line dereferences the
        // optional.
        ASSERT_TRUE(p.code) << args[0] << ' ' << args[1];
        EXPECT_NE(*p.code, 0) << args[1];
        EXPECT_FALSE(p.err.empty()) << args[1];
    }
}

TEST(WindowOptionsTest, RenderScaleIsFixedOnlyWhenGiven) {
    // Zero stands for a scale that was not given, yet giving 0 is refused below like the
    // out-of-range 0.4 and 1.5.
    EXPECT_EQ(parse({}).options.window.render_scale, 0.0f);
    const Parsed half = parse({"--render-scale", "0.5"});
    ASSERT_FALSE(half.code) << half.err;
    EXPECT_EQ(half.options.window.render_scale, 0.5f);
    for (const char* bad : {"0.4", "1.5", "0", "half"}) {
        const Parsed p = parse({"--render-scale", bad});
        ASSERT_TRUE(p.code) << bad;
        EXPECT_NE(p.err.find("--render-scale"), std::string::npos) << p.err;
    }
}

TEST(FrameStatsTest, SummarisesEachSceneOnItsOwn) {
    FrameStats stats;
    EXPECT_TRUE(stats.summaries().empty());
    // A slow loading screen first, then 100 mission frames of 1..100 ms added out of order,
    // whose busy part is half of each and whose views have 1,000, 1,500 or 2,000 triangles;
    // the mission comes back after a visit to the menu.
    for (int i = 0; i < 3; ++i) stats.add("startup", 0.2, 0.2);
    for (int i = 0; i < 60; ++i) {
        // As 37 and 100 share no factor, i from 0 to 99 gives each whole number from 1 to 100
        // once: 1, 38, 75, 12 and so on. The second loop carries on at 60 to complete the set.
        const double s = (i * 37 % 100 + 1) / 1000.0;
        stats.add("1", s, s / 2, i < 30 ? 1.0f : 0.75f, 1000u + i % 3 * 500u);
    }
    stats.add("main_menu", 0.016, 0.004);
    for (int i = 60; i < 100; ++i) {
        const double s = (i * 37 % 100 + 1) / 1000.0;
        stats.add("1", s, s / 2, 1.0f, 1000u + i % 3 * 500u);
    }
    EXPECT_EQ(stats.count(), 104u);
    const std::vector<FrameStats::Summary> scenes = stats.summaries();
    ASSERT_EQ(scenes.size(), 3u);
    // Scenes are listed in the order they first appeared, and the mission's two stretches count as
    // one.
    EXPECT_EQ(scenes[0].scene, "startup");
    EXPECT_EQ(scenes[2].scene, "main_menu");
    const FrameStats::Summary& mission = scenes[1];
    EXPECT_EQ(mission.scene, "1");
    EXPECT_EQ(mission.frames, 100u);
    // With 100 values the median is the mean of the 50th and 51st, 50 and 51 ms. The 99th
    // percentile is a value from the list, 99 ms, where interpolating would give 99.01.
    EXPECT_DOUBLE_EQ(mission.median, 0.0505);
    EXPECT_DOUBLE_EQ(mission.p99, 0.099);
    EXPECT_DOUBLE_EQ(mission.max, 0.100);
    EXPECT_DOUBLE_EQ(mission.busy_median, 0.02525);
    EXPECT_DOUBLE_EQ(mission.busy_p99, 0.0495);
    EXPECT_EQ(mission.min_scale, 0.75f);
    // Sorted, the counts are 34 times 1,000, then 33 times 1,500 and 33 times 2,000, so the 50th
    // and 51st are both 1,500.
    EXPECT_DOUBLE_EQ(mission.triangles_median, 1500.0);
    EXPECT_EQ(mission.triangles_max, 2000u);

    std::ostringstream out;
    stats.report(out, "brindlecrest: ");
    EXPECT_EQ(out.str(),
              "brindlecrest: scene 'startup': 3 frames; frame time median 200.00 ms, 99th percentile 200.00 ms, max "
              "200.00 ms; busy median 200.00 ms, 99th percentile 200.00 ms; render scale down to 1.00; triangles median 0, "
              "max 0\n"
              "brindlecrest: scene '1': 100 frames; frame time median 50.50 ms, 99th percentile 99.00 ms, max 100.00 "
              "ms; busy median 25.25 ms, 99th percentile 49.50 ms; render scale down to 0.75; triangles median 1500, max "
              "2000\n"
              "brindlecrest: scene 'main_menu': 1 frames; frame time median 16.00 ms, 99th percentile 16.00 ms, max "
              "16.00 ms; busy median 4.00 ms, 99th percentile 4.00 ms; render scale down to 1.00; triangles median 0, max "
              "0\n");
}

TEST(FrameStatsTest, MedianAndPercentileOfFewValues) {
    EXPECT_EQ(median({}), 0.0);
    EXPECT_EQ(percentile({}, 99.0), 0.0);
    EXPECT_DOUBLE_EQ(median({0.03, 0.01, 0.02}), 0.02);
    // An even count takes the mean of the middle two, 0.02 and 0.03.
    EXPECT_DOUBLE_EQ(median({0.04, 0.01, 0.02, 0.03}), 0.025);
    EXPECT_DOUBLE_EQ(percentile({0.03, 0.01, 0.02}, 0.0), 0.01);
    EXPECT_DOUBLE_EQ(percentile({0.03, 0.01, 0.02}, 50.0), 0.02);
    EXPECT_DOUBLE_EQ(percentile({0.03, 0.01, 0.02}, 100.0), 0.03);
}

}  // namespace
}  // namespace bc
