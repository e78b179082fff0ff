#pragma once

#include "menus/store_screen.h"

namespace bc {

// The mission's immediate-mode shop with armour and a darkened not-enough-coins prompt.
class store : public store_screen {
    BC_BEHAVIOUR(store, store_screen)

public:
    store();

    void make_game_play_false() { is_game_play = false; }
};
BC_MESSAGES(store, BC_HANDLER(store, make_game_play_false))

}  // namespace bc
