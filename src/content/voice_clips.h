#pragma once

#include <filesystem>

namespace bc {

class Log;
class interactive_sound_player;

// The folder of the spoken cues the game ships (data/voice), made by tools/make_voice.sh.
std::filesystem::path default_voice_dir();

// Gives the voice-cue player its clips: the spoken lines from `voice_dir`/<field>.wav (a list's
// entries from <field>_0.wav on), the effects from the synthesised sounds. Only the headers are
// read now, once per process and folder; a line that cannot be played is logged, naming its
// file, and its cue stays silent.
void set_voice_clips(interactive_sound_player& player, const std::filesystem::path& voice_dir, Log& log);

}  // namespace bc
