#pragma once

#include "platform/engine/world.h"

namespace bc {

// Flies a tracer straight ahead in game time, one physics step at a time. Each step it looks
// along the way it is about to travel: it comes to rest on the first solid collider there and
// pauses just inside the first trigger, so a fast tracer is felt by what it meets instead of
// passing it between two physics steps.
class tracer_mover : public Behaviour {
    BC_BEHAVIOUR(tracer_mover, Behaviour)

public:
    float speed = 400.0f;
    // Colliders on this layer (tracers, cases) are flown through.
    static constexpr int own_layer = 8;
    // How far past a trigger's surface the tracer pauses, so the next look starts inside it.
    static constexpr float trigger_depth = 0.01f;

    void fixed_update() override;

private:
    bool stopped_ = false;
};
BC_MESSAGES(tracer_mover)

}  // namespace bc
