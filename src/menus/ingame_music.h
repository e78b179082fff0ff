#pragma once

#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/media/audio_clip.h"

namespace bc {

// The music player of a scene, on an object with an audio source: starts its source when first
// shown, and changes between its two pieces on request.
class ingame_music : public Behaviour {
    BC_BEHAVIOUR(ingame_music, Behaviour)

public:
    std::shared_ptr<const AudioClip> clip1;
    std::shared_ptr<const AudioClip> clip2;

    // Plays clip1 when i is 1, clip2 otherwise, from its start.
    void change_music(int i);

    void on_enable() override;

private:
    bool played_ = false;
};
BC_MESSAGES(ingame_music, BC_HANDLER(ingame_music, change_music))

}  // namespace bc
