#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

class SettingsStore;

// One upgrade row of one rifle ("clipsize", "damage" for stability, or "zoom"): shows its level
// and buys the next one with coins.
class inventory : public Behaviour {
    BC_BEHAVIOUR(inventory, Behaviour)

public:
    std::string inventory_name;
    int weapon_number = 1;
    std::string weapon_name;
    int initial_value = 1;
    int final_value = 3;
    // Entry L is the price of reaching level L.
    std::vector<int> upgrade_prices;
    // Entry 0 is not used; pip k is lit while the level is at least k.
    std::vector<ObjectRef> blips;
    ObjectRef upgrade_btn;
    Ref<Text> upgrade_price_text;
    ObjectRef not_enough_coinobj;
    int next_invent_no = 0;

    // Buys the next level at the shown price, if the coins suffice.
    void upgrade_pressed();

    void awake() override;
    void on_enable() override;

private:
    SettingsStore& store() const;
    void show_level();
};
BC_MESSAGES(inventory, BC_HANDLER(inventory, upgrade_pressed))

}  // namespace bc
