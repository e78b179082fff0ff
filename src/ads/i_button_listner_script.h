#pragma once

#include "platform/engine/world.h"

namespace bc {

// The "i" button beside a cross-promotion placement: each press slides the privacy button
// out, or back in.
class i_button_listner_script : public Behaviour {
    BC_BEHAVIOUR(i_button_listner_script, Behaviour)

public:
    // Carries the Animator with the flags "move_out" and "move_back".
    ObjectRef privacy_policy_button;
    bool alter = false;

    void i_button_listner();
};
BC_MESSAGES(i_button_listner_script, BC_HANDLER(i_button_listner_script, i_button_listner))

}  // namespace bc
