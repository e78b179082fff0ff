#pragma once

#include "platform/engine/world.h"

namespace bc {

// On the level-failed display: numbers and reports the failures of levels 1 to 5.
class Level_Fail_Analytics : public Behaviour {
    BC_BEHAVIOUR(Level_Fail_Analytics, Behaviour)

public:
    // Levels above this one are not reported.
    static constexpr int last_reported_level = 5;

    ObjectRef server_script;

    void start() override;
};
BC_MESSAGES(Level_Fail_Analytics)

}  // namespace bc
