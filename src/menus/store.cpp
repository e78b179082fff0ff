/*
 * Pairs each deal with the price at its index: three medic kits cost 325 coins.
 */
#include "menus/store.h"

namespace bc {

store::store() : store_screen({0, 0, true}, {true, true, true}) {
    medi_pack_deal = {1, 3, 5};
    medi_prices = {250, 325, 400};
    air_strike_deal = {1, 3, 5};
    air_strike_prices = {250, 325, 400};
    armour_price = 325;
}

}  // namespace bc
