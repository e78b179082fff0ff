#pragma once

#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"

namespace bc {

// The click and lock sounds of the interface, on the main camera: buttons send it "Click".
class play_fx : public Behaviour {
    BC_BEHAVIOUR(play_fx, Behaviour)

public:
    std::shared_ptr<const AudioClip> click_sound;
    std::shared_ptr<const AudioClip> lock_sound;

    void Click();
    void play_lock_sound();

private:
    void play_once(const std::shared_ptr<const AudioClip>& sound);
};
BC_MESSAGES(play_fx, BC_HANDLER(play_fx, Click), BC_HANDLER(play_fx, play_lock_sound))

}  // namespace bc
