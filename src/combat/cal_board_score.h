#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace bc {

// A ring board's rings: turns a hit point into a ring score, 11 for the centre ring, 10 for
// the next and so on, 0 outside the board.
class cal_board_score : public Behaviour {
    BC_BEHAVIOUR(cal_board_score, Behaviour)

public:
    ObjectRef center_trans;
    // One marker per ring on its outer edge, from the innermost ring outwards.
    std::vector<ObjectRef> distance_trans;
    // Ring radii, measured once so a moving board keeps its rings; same order as the markers.
    std::vector<float> distances;

    int get_scores(float x, float y, float z) const;

    void awake() override;

private:
    void measure_rings();
};
BC_MESSAGES(cal_board_score)

}  // namespace bc
