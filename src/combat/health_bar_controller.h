#pragma once

#include "platform/engine/world.h"

namespace bc {

// A soldier's floating health bar: the foreground shrinks toward its left end as the health
// falls.
class health_bar_controller : public Behaviour {
    BC_BEHAVIOUR(health_bar_controller, Behaviour)

public:
    // Full length at scale 1, centred on the bar.
    static constexpr float full_length = 3.0f;

    ObjectRef fg_object;

    void change_health(int health_value);
};
BC_MESSAGES(health_bar_controller, BC_HANDLER(health_bar_controller, change_health))

}  // namespace bc
