#pragma once

#include "platform/engine/world.h"

namespace bc {

// In the mission scene: reports the first start of each level, in order. A replay or a jump
// ahead of "level_start_count" is not reported.
class level_Start_analytics : public Behaviour {
    BC_BEHAVIOUR(level_Start_analytics, Behaviour)

public:
    ObjectRef server_script;

    void start() override;
};
BC_MESSAGES(level_Start_analytics)

}  // namespace bc
