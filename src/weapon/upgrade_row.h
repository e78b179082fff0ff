#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

class SettingsStore;

// What an upgrade row of the weapon selection shows: its level pips, and while the level is
// below the highest, the upgrade button with the price of the next level.
struct UpgradeRowView {
    int final_value = 3;
    const std::vector<int>& upgrade_prices;
    const std::vector<ObjectRef>& blips;
    const ObjectRef& upgrade_btn;
    const Ref<Text>& upgrade_price_text;
};

// "weapon_" + rifle + "_" + kind, the key of one upgrade level.
std::string upgrade_key(const std::string& rifle, const std::string& kind);

// Lights pip k (k >= 1) exactly when `level` >= k and shows the button and next price while
// `level` is below the highest; returns the level an upgrade would store. A price list too short
// for the next level hides the button, since that level cannot be bought.
int show_upgrade_row(const UpgradeRowView& row, int level);

}  // namespace bc
