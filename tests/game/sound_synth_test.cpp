/*
 * Checks the built-in sounds as sample data: name, rate, length and loudness of each clip, the
 * seam of the looping one, and whether synthesis repeats exactly. Most checks go through
 * game_sound, which hands out shared clips; synthesise_game_sound is called where a fresh result
 * is needed to compare with the shared one. Levels are measured by the two helpers peak and rms,
 * on full-scale samples between -1 and 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/sound_synth.h"

namespace bc {
namespace {

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// The range is half open and must not be empty, or the division would be zero by zero. Summing in
// double keeps thousands of small squares from being lost to rounding.
float rms(const std::vector<float>& s, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / double(end - begin)));
}

TEST(SoundSynth, EveryClipIsPlayableAtItsNameAndLength) {
    const struct {
        GameSound id;
        const char* name;
        float min_seconds, max_seconds;
    } cases[] = {
        {GameSound::gunshot, "gunshot", 1.0f, 1.5f},          {GameSound::bolt_start, "bolt_start", 0.1f, 0.5f},
        {GameSound::bolt_end, "bolt_end", 0.1f, 0.5f},        {GameSound::reload_start, "reload_start", 0.1f, 0.6f},
        {GameSound::reload_end, "reload_end", 0.1f, 0.6f},    {GameSound::board_hit, "board_hit", 0.2f, 1.0f},
        {GameSound::click, "click", 0.02f, 0.15f},            {GameSound::tick, "tick", 0.05f, 0.2f},
        {GameSound::lock, "lock", 0.1f, 0.4f},
        {GameSound::golden_fire, "golden_fire", 1.0f, 2.5f},  {GameSound::golden_flight, "golden_flight", 1.9f, 2.1f},
        {GameSound::golden_hit, "golden_hit", 0.5f, 1.5f},
    };
    // A sound added to all_game_sounds without a row above fails here.
    ASSERT_EQ(std::size(cases), all_game_sounds.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip& clip = *game_sound(c.id);
        EXPECT_EQ(clip.name(), c.name);
        EXPECT_EQ(clip.sample_rate(), 44100);
        EXPECT_GE(clip.length(), c.min_seconds);
        EXPECT_LE(clip.length(), c.max_seconds);
        // The length known before synthesis is that of the samples synthesised.
        const std::vector<float>& samples = clip.samples();
        ASSERT_FALSE(samples.empty());
        EXPECT_FLOAT_EQ(clip.length(), float(samples.size()) / 44100.0f);
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); }));
        const float p = peak(samples);
        EXPECT_GT(p, 0.5f);
        EXPECT_LE(p, 1.0f);
        // A one-shot that stopped on a loud sample would end on a click.
        if (c.id != GameSound::golden_flight) {
            // The looping clip is left out: its last sample is followed by its first, not by
            // silence.
            EXPECT_LT(std::abs(samples.back()), 0.01f);
        }
    }
}

TEST(SoundSynth, FlightLoopJoinsWithoutAJump) {
    const std::vector<float>& s = game_sound(GameSound::golden_flight)->samples();
    float largest_step = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
    // The join is the step from the last sample back to the first. Measuring it against the clip's
    // own largest step needs no fixed threshold.
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
    // Nor a change of level across the join: a faded end or a filter still settling at the
    // start would be heard once a loop.
    for (float seconds : {0.02f, 0.1f}) {
        SCOPED_TRACE(seconds);
        // 0.02 s is 882 samples and 0.1 s is 4410, taken from both ends of the clip.
        const auto w = static_cast<std::size_t>(seconds * 44100.0f);
        const float ratio = rms(s, 0, w) / rms(s, s.size() - w, s.size());
        EXPECT_GT(ratio, 1.0f / 1.5f);
        EXPECT_LT(ratio, 1.5f);
    }
}

TEST(SoundSynth, SynthesisIsDeterministicAndEverySoundIsItsOwn) {
    std::vector<AudioClip> clips;
    for (GameSound id : all_game_sounds) {
        clips.push_back(synthesise_game_sound(id));
        // Vectors are compared without tolerance, so any noise in a sound must start from the same
        // state each time.
        EXPECT_EQ(clips.back().samples(), synthesise_game_sound(id).samples()) << clips.back().name();
        EXPECT_EQ(clips.back().samples(), game_sound(id)->samples()) << clips.back().name();
    }
    for (std::size_t a = 0; a < clips.size(); ++a) {
        // Starting at a + 1 compares each pair once: 66 pairs for 12 sounds.
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            EXPECT_NE(clips[a].samples(), clips[b].samples()) << clips[a].name() << " vs " << clips[b].name();
        }
    }
}

TEST(SoundSynth, EveryUserSharesOneClipPerSound) {
    // Compares addresses, so an equal copy would not pass.
    EXPECT_EQ(game_sound(GameSound::gunshot).get(), game_sound(GameSound::gunshot).get());
    for (GameSound id : all_game_sounds) {
        EXPECT_EQ(game_sound(std::string(game_sound_name(id))), game_sound(id)) << game_sound_name(id);
    }
    EXPECT_EQ(game_sound("no_such_sound"), nullptr);
}

}  // namespace
}  // namespace bc
