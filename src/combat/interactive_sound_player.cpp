/*
 * Plays mission cues as one-shots, each cue method choosing a clip and one of four ways to start
 * it: at once, only into silence, as a random variant, or through the one-deep queue. These ways
 * all end in play, which holds the mute test. The queue's state is current_clip, the last line
 * started through it, and queued_clip, which counts as waiting while is_queued is set.
 */
#include "combat/interactive_sound_player.h"

#include "menus/GameManager1.h"

namespace bc {

void interactive_sound_player::awake() { object().set_tag("interactive_sound"); }

// The source is looked up on the first enabling and kept for later ones; without a source the cues
// make no sound.
void interactive_sound_player::on_enable() {
    if (enabled_once) return;
    enabled_once = true;
    if (AudioSource* source = object().get<AudioSource>()) audio_player = source->ref<AudioSource>();
}

bool interactive_sound_player::is_silent() const {
    const AudioSource* source = audio_player.get();
    return !source || (!source->is_playing() && source->one_shots_sounding() == 0);
}

void interactive_sound_player::play(const Clip& clip, float volume) {
    if (GameManager1::isSoundMute || !clip) return;
    if (AudioSource* source = audio_player.get()) source->play_one_shot(clip, volume);
}

// A cue that finds the source busy is dropped, not queued.
void interactive_sound_player::play_if_silent(const Clip& clip) {
    if (is_silent()) play(clip, generic_vol);
}

void interactive_sound_player::play_any_of(const std::vector<Clip>& variants) {
    if (GameManager1::isSoundMute || variants.empty()) return;
    // The upper bound is exclusive: three variants give an index from 0 to 2. An empty list has to
    // be turned away first, as it has no valid index.
    play(variants[static_cast<std::size_t>(world().random().range(0, static_cast<int>(variants.size())))], generic_vol);
}

// A spoken line that should not cut into the one before it: with the source busy, it waits one
// length of the last line started this way. Only one line waits; another one meanwhile plays
// over whatever sounds, and the waiting one still follows.
void interactive_sound_player::play_queued(const Clip& clip) {
    if (GameManager1::isSoundMute) return;
    // Example: line A of 2 s starts in silence and line B comes 0.5 s later, so B waits 2 s and
    // starts about 2.5 s after A. Line C, coming in between, plays at once and becomes
    // current_clip, but B's wait is already fixed.
    if (is_silent() || is_queued) {
        play(clip, generic_vol);
        current_clip = clip;
        return;
    }
    queued_clip = clip;
    // While this is set, play_queued does not write queued_clip again, so the sequence finds its
    // own line there after the wait.
    is_queued = true;
    start_sequence(play_after_current());
}

Task interactive_sound_player::play_after_current() {
    if (current_clip) {
        // This is the full length of the line, counted from now, not what is left of it.
        co_await wait_seconds{current_clip->length()};
    } else {
        // Busy with a sound that did not come through the queue, whose length is unknown here:
        // the line waits until the source falls silent.
        co_await wait_until{[this] { return is_silent(); }};
    }
    // The queue is freed even if the sound was muted during the wait: play then stays silent, but
    // later lines can queue again.
    is_queued = false;
    current_clip = queued_clip;
    play(current_clip, generic_vol);
}

void interactive_sound_player::mission_complete() { play(complete_sound, 1.0f); }
void interactive_sound_player::play_hit_sound() { play(bullet_hit_sound, 1.0f); }
void interactive_sound_player::click_sound() { play(click, 1.0f); }

void interactive_sound_player::play_mans_left(int n) {
    if (GameManager1::isSoundMute) return;
    // n is used directly as the index, so 0 picks the first entry. An index outside the list or an
    // entry without a clip is logged instead of played.
    if (n < 0 || n >= static_cast<int>(mans_left.size()) || !mans_left[static_cast<std::size_t>(n)]) {
        world().log().write("check mans left array! there is a problem");
        return;
    }
    play(mans_left[static_cast<std::size_t>(n)], generic_vol);
}

void interactive_sound_player::play_tick_at_final() { play(tick_final_click, 1.0f); }
void interactive_sound_player::play_looser() { play(looser, 1.0f); }
void interactive_sound_player::play_mission_accomplished() { play_any_of(mission_accom); }
void interactive_sound_player::play_generic_mission_fail() { play_any_of(generic_mission_fail); }
void interactive_sound_player::play_kill_them_all() { play_any_of(kill_them_all); }
void interactive_sound_player::play_random_military_sound() { play(random_military_sound, 1.0f); }
void interactive_sound_player::play_request_air_support() { play(request_air_support, 1.0f); }
void interactive_sound_player::play_dont_waste_bullet() { play_if_silent(dont_waste_bullet); }
void interactive_sound_player::play_golden_shot() { play_if_silent(golden_bullet); }
void interactive_sound_player::play_you_spotted() { play_queued(you_are_spotted); }
void interactive_sound_player::play_open_fire() { play_queued(open_fire); }
void interactive_sound_player::play_youare_notforjob() { play_queued(you_not_forjob); }
void interactive_sound_player::play_youare_notgood() { play_queued(you_are_notgood); }
void interactive_sound_player::play_head_shot() { play_queued(head_shot); }
void interactive_sound_player::play_shoot_for_head() { play_queued(shoot_for_head); }
void interactive_sound_player::play_try_again() { play_queued(try_again); }
void interactive_sound_player::try_some_othertime() { play_queued(try_some_time); }

void interactive_sound_player::play_under_heavyfire() {
    // The queued line may have to wait, while the second clip starts at once over whatever sounds.
    play_queued(you_not_forjob);
    play(under_heavy_fire, 1.0f);
}

}  // namespace bc
