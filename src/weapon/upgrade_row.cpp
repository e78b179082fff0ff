/*
 * Builds the settings key of an upgrade level and draws an upgrade row from a level and its
 * prices.
 */
#include "weapon/upgrade_row.h"

#include <cstddef>

namespace bc {

std::string upgrade_key(const std::string& rifle, const std::string& kind) { return "weapon_" + rifle + "_" + kind; }

int show_upgrade_row(const UpgradeRowView& row, int level) {
    for (std::size_t k = 1; k < row.blips.size(); ++k) set_shown(row.blips[k], level >= static_cast<int>(k));
    // The sign test matters: -1 would wrap round to entry 0. With three entries, level 1 is priced
    // by entry 2 and level 2 has no price.
    const bool priced = level >= 0 && static_cast<std::size_t>(level) + 1 < row.upgrade_prices.size();
    const bool can_upgrade = level < row.final_value && priced;
    set_shown(row.upgrade_btn, can_upgrade);
    if (Text* price = row.upgrade_price_text.get()) {
        price->text = can_upgrade ? std::to_string(row.upgrade_prices[static_cast<std::size_t>(level) + 1]) : "";
    }
    return can_upgrade ? level + 1 : level;
}

}  // namespace bc
