#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/media/audio_clip.h"

namespace bc {

// A burst of fragments: as it appears it bangs and throws Num copies of Prefab around its
// position, each flung by a random force and removed after LifeTimeObject seconds.
class ExplosionObject : public Behaviour {
    BC_BEHAVIOUR(ExplosionObject, Behaviour)

public:
    // Largest force on a fragment, per axis; each is drawn from -Force to +Force.
    Vec3 Force{10.0f};
    std::string Prefab;
    int Num = 10;
    int Scale = 1;
    std::vector<std::shared_ptr<const AudioClip>> Sounds;
    float LifeTimeObject = 2.0f;
    bool RandomScale = false;

    void awake() override;

private:
    void throw_fragment();
};
BC_MESSAGES(ExplosionObject)

}  // namespace bc
