/*
 * Fills a sound player's cues from two sources: a few effects come from the synthesiser, the
 * spoken lines from WAV files in a voice directory. Files go through a cache that lasts as long as
 * the process, so filling another player reads no header again. A file that can't be loaded
 * doesn't stop the rest: its cue stays null and the reason is logged.
 */
#include "content/voice_clips.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/interactive_sound_player.h"
#include "content/level_data.h"
#include "content/sound_synth.h"
#include "platform/engine/log.h"
#include "platform/media/wav_file.h"

namespace bc {

namespace {

using Clip = interactive_sound_player::Clip;

// How many variants each list cue ships with.
constexpr int mans_left_lines = 3;
// A count of 3 asks for kill_them_all_0, kill_them_all_1 and kill_them_all_2. Raising it without
// adding files gives null entries and a log line for each.
constexpr int variants_per_list = 3;

// After a failed load the clip is null and the error says why; after a good one the error is
// empty.
struct LoadedClip {
    Clip clip;
    std::string error;
};

// Each file's header is read once per process; a clip's samples are read when it first plays.
const LoadedClip& loaded(const std::filesystem::path& file) {
    // Failures are cached too, so a file put in place later is not noticed until the next run.
    // References into a std::map survive later insertions, so a returned one stays good.
    static std::map<std::filesystem::path, LoadedClip> cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    LoadedClip result;
    try {
        result.clip = std::make_shared<const AudioClip>(load_wav_clip(file.stem().string(), file));
    } catch (const WavError& e) {
        // Only WavError means a silent cue; any other exception passes on to the caller.
        result.error = e.what();
    }
    return cache.emplace(file, std::move(result)).first->second;
}

// Holds references to the directory and the log, so it must not outlive either.
class ClipShelf {
public:
    ClipShelf(const std::filesystem::path& dir, Log& log) : dir_(dir), log_(log) {}

    // The error comes from the cache, but the log line is written on every call that finds no
    // clip.
    Clip line(const std::string& name) const {
        const LoadedClip& found = loaded(dir_ / (name + ".wav"));
        if (!found.clip) log_.write("voice cue " + name + " stays silent: " + found.error);
        return found.clip;
    }
    // A missing variant still takes its place as a null clip, so the list has exactly count
    // entries and whoever picks from it must expect nulls.
    std::vector<Clip> lines(const std::string& name, int count) const {
        std::vector<Clip> out;
        for (int i = 0; i < count; ++i) out.push_back(line(name + "_" + std::to_string(i)));
        return out;
    }

private:
    const std::filesystem::path& dir_;
    Log& log_;
};

}  // namespace

std::filesystem::path default_voice_dir() { return default_level_file().parent_path() / "voice"; }

void set_voice_clips(interactive_sound_player& player, const std::filesystem::path& voice_dir, Log& log) {
    const ClipShelf shelf(voice_dir, log);
    player.bullet_hit_sound = game_sound(GameSound::board_hit);
    player.click = game_sound(GameSound::click);
    player.tick_final_click = game_sound(GameSound::tick);
    // Pairs each field with its file's name without ".wav", so a new spoken line needs only a row
    // here and its file.
    const std::pair<Clip*, const char*> spoken[] = {
        {&player.complete_sound, "complete_sound"},
        {&player.dont_waste_bullet, "dont_waste_bullet"},
        {&player.golden_bullet, "golden_bullet"},
        {&player.head_shot, "head_shot"},
        {&player.looser, "looser"},
        {&player.open_fire, "open_fire"},
        {&player.random_military_sound, "random_military_sound"},
        {&player.request_air_support, "request_air_support"},
        {&player.shoot_for_head, "shoot_for_head"},
        {&player.try_again, "try_again"},
        {&player.try_some_time, "try_some_time"},
        {&player.under_heavy_fire, "under_heavy_fire"},
        {&player.you_are_notgood, "you_are_notgood"},
        {&player.you_not_forjob, "you_not_forjob"},
        {&player.you_are_spotted, "you_are_spotted"},
    };
    for (const auto& [field, name] : spoken) *field = shelf.line(name);
    player.mans_left = shelf.lines("mans_left", mans_left_lines);
    player.kill_them_all = shelf.lines("kill_them_all", variants_per_list);
    player.mission_accom = shelf.lines("mission_accom", variants_per_list);
    player.generic_mission_fail = shelf.lines("generic_mission_fail", variants_per_list);
}

}  // namespace bc
