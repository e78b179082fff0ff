#pragma once

#include "menus/store_screen.h"

namespace bc {

// The mission's second immediate-mode shop: dearer offers, no armour.
class store1 : public store_screen {
    BC_BEHAVIOUR(store1, store_screen)

public:
    store1();
};
BC_MESSAGES(store1)

}  // namespace bc
