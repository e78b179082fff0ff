#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/media/audio_clip.h"

namespace bc {

// The game's sounds, all synthesised by hand: no sound file is shipped for them.
enum class GameSound {
    gunshot,
    bolt_start,
    bolt_end,
    reload_start,
    reload_end,
    board_hit,
    click,
    lock,
    golden_fire,
    golden_flight,  // loops seamlessly
    golden_hit,
    tick,  // the clock's last seconds
};

inline constexpr std::array all_game_sounds{
    GameSound::gunshot,     GameSound::bolt_start,    GameSound::bolt_end,   GameSound::reload_start,
    GameSound::reload_end,  GameSound::board_hit,     GameSound::click,      GameSound::lock,
    GameSound::golden_fire, GameSound::golden_flight, GameSound::golden_hit, GameSound::tick,
};

inline constexpr int game_sound_rate = 44100;

// The clip's name: "gunshot", "bolt_start", ..., "tick".
std::string_view game_sound_name(GameSound id);

// Builds the sound afresh: mono samples at game_sound_rate, peaks at 0.9. Every call gives the
// same samples, since each sound draws its noise from its own fixed seed.
AudioClip synthesise_game_sound(GameSound id);

// The one shared clip of that sound, so every rifle plays the same buffer. Its length is known
// at once; its samples are synthesised the first time they are read, which only the sound
// device does.
const std::shared_ptr<const AudioClip>& game_sound(GameSound id);
// The same by clip name; empty for a name that is no game sound.
std::shared_ptr<const AudioClip> game_sound(std::string_view name);

}  // namespace bc
