#pragma once

#include <memory>
#include <vector>

#include "platform/engine/world.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"

namespace bc {

// The mission's voice cues and short effect sounds, played as one-shots on the object's own
// audio source. Other parts find it by the tag "interactive_sound" and send it the cue's name.
// Spoken lines sent through the queue wait for the line before them, one deep.
class interactive_sound_player : public Behaviour {
    BC_BEHAVIOUR(interactive_sound_player, Behaviour)

public:
    using Clip = std::shared_ptr<const AudioClip>;

    Ref<AudioSource> audio_player;
    Clip complete_sound, bullet_hit_sound, click, dont_waste_bullet, golden_bullet, head_shot, looser, open_fire,
        random_military_sound, request_air_support, shoot_for_head, try_again, try_some_time, under_heavy_fire,
        you_are_notgood, you_not_forjob, you_are_spotted, tick_final_click;
    std::vector<Clip> mans_left, kill_them_all, mission_accom, generic_mission_fail;
    float generic_vol = 0.3f;
    bool is_queued = false;
    Clip queued_clip;
    Clip current_clip;

    void mission_complete();
    void play_hit_sound();
    void click_sound();
    void play_mans_left(int n);
    void play_tick_at_final();
    void play_looser();
    void play_mission_accomplished();
    void play_generic_mission_fail();
    void play_kill_them_all();
    void play_random_military_sound();
    void play_request_air_support();
    void play_dont_waste_bullet();
    void play_golden_shot();
    void play_you_spotted();
    void play_open_fire();
    void play_youare_notforjob();
    void play_youare_notgood();
    void play_head_shot();
    void play_shoot_for_head();
    void play_try_again();
    void try_some_othertime();
    void play_under_heavyfire();

    // Neither a clip nor a one-shot sounds on the source (true without a source).
    bool is_silent() const;

    void awake() override;
    void on_enable() override;

private:
    // Starts the clip over whatever plays; nothing while muted or without a clip or source.
    void play(const Clip& clip, float volume);
    void play_if_silent(const Clip& clip);
    void play_any_of(const std::vector<Clip>& variants);
    void play_queued(const Clip& clip);
    Task play_after_current();

    bool enabled_once = false;
};
BC_MESSAGES(interactive_sound_player, BC_HANDLER(interactive_sound_player, mission_complete),
            BC_HANDLER(interactive_sound_player, play_hit_sound), BC_HANDLER(interactive_sound_player, click_sound),
            BC_HANDLER(interactive_sound_player, play_mans_left),
            BC_HANDLER(interactive_sound_player, play_tick_at_final), BC_HANDLER(interactive_sound_player, play_looser),
            BC_HANDLER(interactive_sound_player, play_mission_accomplished),
            BC_HANDLER(interactive_sound_player, play_generic_mission_fail),
            BC_HANDLER(interactive_sound_player, play_kill_them_all),
            BC_HANDLER(interactive_sound_player, play_random_military_sound),
            BC_HANDLER(interactive_sound_player, play_request_air_support),
            BC_HANDLER(interactive_sound_player, play_dont_waste_bullet),
            BC_HANDLER(interactive_sound_player, play_golden_shot),
            BC_HANDLER(interactive_sound_player, play_you_spotted), BC_HANDLER(interactive_sound_player, play_open_fire),
            BC_HANDLER(interactive_sound_player, play_youare_notforjob),
            BC_HANDLER(interactive_sound_player, play_youare_notgood),
            BC_HANDLER(interactive_sound_player, play_head_shot),
            BC_HANDLER(interactive_sound_player, play_shoot_for_head),
            BC_HANDLER(interactive_sound_player, play_try_again),
            BC_HANDLER(interactive_sound_player, try_some_othertime),
            BC_HANDLER(interactive_sound_player, play_under_heavyfire))

}  // namespace bc
