#pragma once

#include "platform/engine/behaviour.h"

namespace bc {

// Mutes the audio source on its object while the process-wide switch of its kind is off:
// music sources follow GameManager1::isMusicMute, all others GameManager1::isSoundMute.
class AudioPause : public Behaviour {
    BC_BEHAVIOUR(AudioPause, Behaviour)

public:
    bool isMusic = false;

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    void reload_sound_switch();
    void apply();

    bool enabled_once_ = false;
};
BC_MESSAGES(AudioPause)

}  // namespace bc
