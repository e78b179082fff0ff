#pragma once

#include "platform/engine/world.h"

namespace bc {

// Launches the bullet camera on its first frame: the fire sound when it appears, then the
// muzzle flash, the barrel left behind, and the flight with its moving sound.
class golden_bullet_starter : public Behaviour {
    BC_BEHAVIOUR(golden_bullet_starter, Behaviour)

public:
    static constexpr float muzzle_seconds = 1.0f;
    static constexpr float barrel_seconds = 0.5f;

    ObjectRef barrel_obj;
    ObjectRef muzzle;
    bool reached = false;

    void on_enable() override;
    void start() override;

private:
    void launch();
};
BC_MESSAGES(golden_bullet_starter)

}  // namespace bc
