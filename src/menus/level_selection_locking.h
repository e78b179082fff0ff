#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace bc {

// The level buttons of the chosen mission, each time the level selection is shown: buttons up
// to the highest unlocked level open with their stars, the rest locked. A level the game does
// not ship stays locked however far the player has come.
class level_selection_locking : public Behaviour {
    BC_BEHAVIOUR(level_selection_locking, Behaviour)

public:
    // Index j is button j (from 1); element 0 is not used.
    std::vector<ObjectRef> unlocked_levels;
    std::vector<ObjectRef> locked_levels;
    // The mark of the next level to play, shown on its open button; index j as above.
    std::vector<ObjectRef> next_level_marks;
    // How many levels the game ships (levels 1 to this number exist).
    int levels_shipped = 0;

    // How many buttons of `mission` are open when levels 1 to `unlocked` are.
    static int open_buttons(int unlocked, int mission);

    void on_enable() override;

private:
    int mission_selected = 0;
    int levels_unlocked = 1;
    std::string levels_star_string;
};
BC_MESSAGES(level_selection_locking)

}  // namespace bc
