#pragma once

#include <string>

#include "platform/engine/world.h"

namespace bc {

// The moment after a board is scored: a copy of the board's look, with a dark hole where the
// shot went, stands where the board stood for a short while of game time and then gives way
// to the board's explosion. The board itself is gone at once, so the mission rules never count
// the copy; the copy has no collider, so later shots pass through it.
class board_hit_view : public Behaviour {
    BC_BEHAVIOUR(board_hit_view, Behaviour)

public:
    static constexpr const char* template_name = "board_hit_view";

    // Seconds of game time the copy stands before it gives way.
    float show_time = 0.4f;
    // Template of the effect made where the copy goes; none when empty.
    std::string explosion;
    // The hole decal, a child placed on the board's face at the hit point.
    ObjectRef hole;

    // Whether the board shows any mesh to copy (a soldier's ring target has no look of its own).
    static bool has_look(const Object& board);
    // Copies every shown mesh of the board and its children, at the same place on the copy.
    void take_look(const Object& board);
    // Puts the hole at that point in the board's own space.
    void set_hole(const Vec3& board_point);
    void give_way();

    void start() override;
};
BC_MESSAGES(board_hit_view, BC_HANDLER(board_hit_view, give_way))

}  // namespace bc
