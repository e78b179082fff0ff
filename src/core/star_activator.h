#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace bc {

// The row of star icons on a level button of the level selection.
class star_activator : public Behaviour {
    BC_BEHAVIOUR(star_activator, Behaviour)

public:
    std::vector<ObjectRef> stars;

    // Shows the first `max_stars` icons and hides the rest.
    void activate_stars(int max_stars);
};
BC_MESSAGES(star_activator, BC_HANDLER(star_activator, activate_stars))

}  // namespace bc
