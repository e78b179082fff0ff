#pragma once

#include "platform/engine/world.h"

namespace bc {

// On the level-complete display: reports a won level that was the newest open one (or beyond).
class level_complete_analytics : public Behaviour {
    BC_BEHAVIOUR(level_complete_analytics, Behaviour)

public:
    ObjectRef server_script;

    // Reports the completion of `level_no`.
    void push_level_complete_data(int level_no);

    void start() override;

private:
    int levels_unlocked_before_the_win();
};
BC_MESSAGES(level_complete_analytics, BC_HANDLER(level_complete_analytics, push_level_complete_data))

}  // namespace bc
