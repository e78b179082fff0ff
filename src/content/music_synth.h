#pragma once

#include <memory>
#include <vector>

#include "platform/media/audio_clip.h"

namespace bc {

// The two pieces of music, synthesised like the game's sounds and made to loop without a
// seam: a calm one for the menu and a tense one for the missions.
enum class GameMusic { menu, mission };

inline constexpr int game_music_rate = 44100;
inline constexpr float game_music_seconds = 8.0f;

// Builds the piece afresh: mono samples, peaks at 0.5 so it sits under the sounds.
std::vector<float> synthesise_game_music(GameMusic piece);

// The one shared clip of the piece; its samples are made the first time the sound device reads
// them, so a headless run never pays for them.
const std::shared_ptr<const AudioClip>& game_music(GameMusic piece);

}  // namespace bc
