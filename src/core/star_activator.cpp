/*
 * Switches each star object on or off: max_stars 2 shows indexes 0 and 1.
 */
#include "core/star_activator.h"

namespace bc {

void star_activator::activate_stars(int max_stars) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (Object* star = stars[i].get()) star->set_active(max_stars >= static_cast<int>(i) + 1);
    }
}

}  // namespace bc
