#pragma once

#include <memory>

#include "platform/engine/world.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"

namespace bc {

// The bullet camera's three sounds, played on an audio player that leaves the bullet so the
// hit sound outlives it. Silent while the bullet settings' sound switch is off.
class golden_bullet_sounds : public Behaviour {
    BC_BEHAVIOUR(golden_bullet_sounds, Behaviour)

public:
    // The audio player is removed this long after the hit sound starts.
    static constexpr float player_seconds_after_hit = 0.5f;

    std::shared_ptr<const AudioClip> bullet_fire_sound;
    std::shared_ptr<const AudioClip> bullet_moving_sound;
    std::shared_ptr<const AudioClip> bullet_hit_sound;
    Ref<AudioSource> audio_player;

    void play_fire_sound();
    void play_moving_sound();
    void play_hit_sound();

    void start() override;

private:
    bool sound_on() const;
    void play_once(const std::shared_ptr<const AudioClip>& sound);
};
BC_MESSAGES(golden_bullet_sounds, BC_HANDLER(golden_bullet_sounds, play_fire_sound),
            BC_HANDLER(golden_bullet_sounds, play_moving_sound), BC_HANDLER(golden_bullet_sounds, play_hit_sound))

}  // namespace bc
