/*
 * Checks the synthesised menu and mission music as raw samples, then as shared clips. The samples
 * must be finite, of exact length, level in loudness and repeatable, and the clips must report
 * name and length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/music_synth.h"

namespace bc {
namespace {

TEST(MusicSynth, BothPiecesLoopAtTheirLengthUnderTheSoundsAndDiffer) {
    const std::vector<float> menu = synthesise_game_music(GameMusic::menu);
    const std::vector<float> mission = synthesise_game_music(GameMusic::mission);
    for (const std::vector<float>* piece : {&menu, &mission}) {
        ASSERT_EQ(piece->size(), static_cast<std::size_t>(game_music_seconds * game_music_rate));
        EXPECT_TRUE(std::all_of(piece->begin(), piece->end(), [](float v) { return std::isfinite(v); }));
        float peak = 0.0f;
        for (float v : *piece) peak = std::max(peak, std::abs(v));
        // Both pieces peak at half of full scale, so neither is louder than the other.
        EXPECT_NEAR(peak, 0.5f, 1e-4f);
        // The loop joins without a jump: the last sample leads into the first.
        EXPECT_LT(std::abs(piece->back() - piece->front()), 0.05f);
    }
    EXPECT_NE(menu, mission);
    EXPECT_EQ(synthesise_game_music(GameMusic::menu), menu) << "the same samples every time";
}

TEST(MusicSynth, TheSharedClipsKnowTheirLengthBeforeTheirSamplesAreMade) {
    const AudioClip& clip = *game_music(GameMusic::mission);
    EXPECT_FLOAT_EQ(clip.length(), game_music_seconds);
    EXPECT_EQ(clip.name(), "mission_music");
    EXPECT_EQ(game_music(GameMusic::menu)->name(), "menu_music");
    // Asking again must return the same object; the reference above also relies on the clip
    // outliving the returned pointer.
    EXPECT_EQ(game_music(GameMusic::mission).get(), &clip);
}

}  // namespace
}  // namespace bc
