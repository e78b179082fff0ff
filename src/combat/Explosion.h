#pragma once

#include <memory>
#include <vector>

#include "platform/engine/world.h"
#include "platform/media/audio_clip.h"

namespace bc {

// The blast of an explosion effect: as it appears it bangs and pushes every physics body
// within Radius away from it.
class Explosion : public Behaviour {
    BC_BEHAVIOUR(Explosion, Behaviour)

public:
    static constexpr float upwards = 3.0f;

    int Force = 300;
    int Radius = 10;
    std::vector<std::shared_ptr<const AudioClip>> Sounds;

    void awake() override;
};
BC_MESSAGES(Explosion)

}  // namespace bc
