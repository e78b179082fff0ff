/*
 * Radii are measured once at awake, as distances from the centre to each marker, and a hit is
 * scored by comparing its own distance from the centre with them.
 */
#include "combat/cal_board_score.h"

#include <glm/geometric.hpp>

namespace bc {

void cal_board_score::awake() {
    Object* center = center_trans.get();
    if (!center) {
        world().log().write("cal_board_score: board " + object().name() + " has no centre");
        return;
    }
    center->set_tag("head");
    measure_rings();
}

void cal_board_score::measure_rings() {
    const Vec3 center = center_trans->transform().position();
    distances.clear();
    for (const ObjectRef& marker : distance_trans) {
        if (const Object* m = marker.get()) {
            distances.push_back(glm::distance(center, m->transform().position()));
        } else {
            world().log().write("cal_board_score: board " + object().name() + " has a missing ring marker");
            // A zero keeps the later radii at their own index, which the score is computed from.
            distances.push_back(0.0f);
        }
    }
}

int cal_board_score::get_scores(float x, float y, float z) const {
    const Object* center = center_trans.get();
    if (!center) return 0;
    const float d = glm::distance(Vec3(x, y, z), center->transform().position());
    // From the outermost ring inward, as long as the hit lies inside the ring.
    int score = 0;
    // With radii 1, 2, 3 up to 10, a hit at 2.5 passes i = 9 down to i = 2 and stops at i = 1, so
    // it scores 11 - 2 = 9.
    for (int i = static_cast<int>(distances.size()) - 1; i >= 0 && d <= distances[static_cast<std::size_t>(i)]; --i) {
        score = 11 - i;
    }
    return score;
}

}  // namespace bc
