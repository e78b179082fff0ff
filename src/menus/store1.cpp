/*
 * Starts a new save with one air strike and one medic pack; three kits cost 800 coins.
 */
#include "menus/store1.h"

namespace bc {

store1::store1() : store_screen({1, 1, false}, {false, false, false}) {
    medi_pack_deal = {1, 3, 5};
    medi_prices = {500, 800, 1000};
    air_strike_deal = {1, 3, 5};
    air_strike_prices = {500, 800, 1000};
}

}  // namespace bc
