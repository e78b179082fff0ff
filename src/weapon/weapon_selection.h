#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace bc {

class SettingsStore;

// The weapon-selection panel of the menu ("Weapon_Selection"): browses the four rifles, buys a
// locked one, and on continuing keeps the chosen rifle and copies its upgrade levels into the
// game data for the mission.
class weapon_selection : public Behaviour {
    BC_BEHAVIOUR(weapon_selection, Behaviour)

public:
    int total_weapons = 4;
    int current_weapon = 1;
    // Entry 0 is never used; entries 1 to 4 are the views of rifles 1 to 4.
    std::vector<ObjectRef> guns;
    ObjectRef not_enough_coinobj;
    ObjectRef main_menu_panel;
    ObjectRef level_sel_panel;
    // The shop shown over this panel on continuing; this panel stays under it to come back to.
    ObjectRef store_panel;

    void next_weapon_btn_click();
    void prev_weapon_btn_click();
    // `price_label` is the text label that shows the rifle's price.
    void buy_weapon(Object* price_label);
    void next_pressed();
    void back_pressed();
    // Opens the game's page in the store to rate it.
    void rate_us_pressed();
    void show_total_coins();

    void on_enable() override;

private:
    SettingsStore& store() const;
    void click();
    void show_chosen();
    void show_only(int weapon_no);
    void copy_levels();
};
BC_MESSAGES(weapon_selection, BC_HANDLER(weapon_selection, next_weapon_btn_click),
            BC_HANDLER(weapon_selection, prev_weapon_btn_click), BC_HANDLER(weapon_selection, buy_weapon),
            BC_HANDLER(weapon_selection, next_pressed), BC_HANDLER(weapon_selection, back_pressed),
            BC_HANDLER(weapon_selection, rate_us_pressed),
            BC_HANDLER(weapon_selection, show_total_coins))

}  // namespace bc
