#pragma once

#include "platform/engine/world.h"

namespace bc {

// Strips an environment down for cheap drawing and physics when it starts: every mesh
// collider of the scene goes. Our renderer casts no shadows, so there are none to switch off.
class env_component_toner : public Behaviour {
    BC_BEHAVIOUR(env_component_toner, Behaviour)

public:
    void start() override;
};
BC_MESSAGES(env_component_toner)

}  // namespace bc
