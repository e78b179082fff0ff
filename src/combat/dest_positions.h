#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace bc {

// The scene's list of enemy destination points, on the object tagged "dest_pos". A plain
// holder: nothing moves by it.
class dest_positions : public Behaviour {
    BC_BEHAVIOUR(dest_positions, Behaviour)

public:
    std::vector<ObjectRef> dest_pos;
};
BC_MESSAGES(dest_positions)

}  // namespace bc
