/*
 * Checks how command-line words become the game's options, by parsing lists of words without
 * starting a game. A parse gives back an exit code that may be empty, the filled options, and the
 * text written as errors. An empty code means the words were taken and the options may be read. A
 * refusal has a non-zero code and a message, so the tests look at the code before anything else.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_program_helper.h"

namespace bc {
namespace {

using Parsed = test::ParsedOptions;

Parsed parse(std::vector<std::string> args) { return test::parse_with(std::move(args)); }

TEST(OptionsTest, NumbersAtTheEndsOfTheirRangesAreTaken) {
    // These are the upper ends, except for the frame time, whose lowest value is 0.001. The seed
    // is 2^64 - 1 and the level 2^31 - 1, so a parser going through a narrower or signed type
    // would fail here.
    const Parsed p = parse({"--frames", "10000000", "--seed", "18446744073709551615", "--frame-time", "0.001", "--autoplay",
                            "1", "--level", "2147483647"});
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_EQ(p.options.frames, 10000000);
    // One --frames value has to reach both the options and the window's settings, and --frame-time
    // likewise reaches fixed_step below.
    EXPECT_EQ(p.options.window.frames, 10000000);
    EXPECT_EQ(p.options.seed, 18446744073709551615u);
    // A seed of 0 is legal too, as the second parse shows, so the value alone could not tell that
    // a seed was given.
    EXPECT_TRUE(p.options.seed_given);
    EXPECT_FLOAT_EQ(p.options.frame_time, 0.001f);
    EXPECT_FLOAT_EQ(p.options.window.fixed_step, 0.001f);
    EXPECT_FLOAT_EQ(p.options.autoplay, 1.0f);
    EXPECT_EQ(p.options.level, 2147483647);
    const Parsed low = parse({"--frames", "0", "--seed", "0", "--frame-time", "1", "--autoplay", "0", "--level", "1"});
    ASSERT_FALSE(low.code) << low.err;
    EXPECT_EQ(low.options.frames, 0);
    EXPECT_FLOAT_EQ(low.options.autoplay, 0.0f);
}

TEST(OptionsTest, NumbersThatAreNotFiniteOrOutOfRangeAreRefusedWithAMessage) {
    // Comparisons with nan are false, so a plain test for too small or too large would let it
    // through. 1e-400 is too small for a double, 18446744073709551616 is one past the largest
    // seed, and 1e3 is refused because a whole number may not be written with an exponent.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--autoplay", "nan"}, "--autoplay: nan is not a number from 0 to 1"},
        {{"--autoplay", "inf"}, "--autoplay: inf is not a number from 0 to 1"},
        {{"--autoplay", "1.01"}, "--autoplay: 1.01 is not a number from 0 to 1"},
        {{"--frame-time", "nan"}, "--frame-time: nan is not a number from 0.001 to 1"},
        {{"--frame-time", "-inf"}, "--frame-time: -inf is not a number from 0.001 to 1"},
        {{"--frame-time", "1e-400"}, "--frame-time: 1e-400 is not a number from 0.001 to 1"},
        {{"--frames", "99999999999999999999"}, "--frames: 99999999999999999999 is not a whole number from 0 to 10000000"},
        {{"--frames", "10000001"}, "--frames: 10000001 is not a whole number from 0 to 10000000"},
        {{"--frames", "-3"}, "--frames: -3 is not a whole number from 0 to 10000000"},
        {{"--frames", "1e3"}, "--frames: 1e3 is not a whole number from 0 to 10000000"},
        {{"--seed", "-1"}, "--seed: -1 is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "--seed: 18446744073709551616 is not a whole number from 0 to 18446744073709551615"},
        {{"--level", "0"}, "--level: 0 is not a whole number from 1 to 2147483647"},
        {{"--level", "2147483648"}, "--level: 2147483648 is not a whole number from 1 to 2147483647"},
        {{"--level", "nan"}, "--level: nan is not a whole number from 1 to 2147483647"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.args);
        // This has to stop the test, because the next line reads the code and an empty one must
        // not be dereferenced.
        ASSERT_TRUE(p.code) << c.args[0] << " " << c.args[1] << " was taken";
        EXPECT_NE(*p.code, 0);
        EXPECT_NE(p.err.find(c.message), std::string::npos) << p.err;
    }
}

TEST(OptionsTest, NetworkPlatformAndConsentTakeOnlyTheirNames) {
    const Parsed none = parse({});
    ASSERT_FALSE(none.code) << none.err;
    EXPECT_EQ(none.options.network, "");
    EXPECT_EQ(none.options.platform, "android");
    EXPECT_EQ(none.options.consent, "accept");
    const Parsed given = parse({"--network", "off", "--platform", "desktop", "--consent", "deny"});
    ASSERT_FALSE(given.code) << given.err;
    EXPECT_EQ(given.options.network, "off");
    EXPECT_EQ(given.options.platform, "desktop");
    EXPECT_EQ(given.options.consent, "deny");
    // The vector type is spelled out for each entry because a range-for cannot deduce a type from
    // nested braces. "ON" shows that case matters, and the empty platform that an empty word does
    // not count as leaving the option out.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--network", "maybe"},
                                                 std::vector<std::string>{"--network", "ON"},
                                                 std::vector<std::string>{"--platform", "windows"},
                                                 std::vector<std::string>{"--platform", ""},
                                                 std::vector<std::string>{"--consent", "yes"}}) {
        const Parsed p = parse(args);
        ASSERT_TRUE(p.code) << args[0] << " " << args[1] << " was taken";
        EXPECT_NE(*p.code, 0);
        EXPECT_NE(p.err.find(args[0]), std::string::npos) << p.err;
    }
}

TEST(OptionsTest, TheDateIsACalendarDay) {
    EXPECT_EQ(parse({}).options.date, "");
    const Parsed given = parse({"--date", "2016-05-28"});
    ASSERT_FALSE(given.code) << given.err;
    EXPECT_EQ(given.options.date, "2016-05-28");
    // 2016 is a leap year, so February has a 29th but no 30th. The empty string is refused here
    // although it is also the value the option has when no date is given.
    for (const char* bad : {"2016-02-30", "2016-5-28", "28-05-2016", "2016-05-28x", "yesterday", ""}) {
        const Parsed p = parse({"--date", bad});
        ASSERT_TRUE(p.code) << bad << " was taken";
        EXPECT_NE(p.err.find("YYYY-MM-DD"), std::string::npos) << p.err;
    }
}

}  // namespace
}  // namespace bc
