#include "weapon/inventory.h"

#include "platform/services/settings_store.h"
#include "weapon/price_text.h"
#include "weapon/upgrade_row.h"

namespace bc {

SettingsStore& inventory::store() const {
    return world().require_service<SettingsStore>("the upgrade rows need the settings store");
}

void inventory::awake() {
    weapon_name = upgrade_key(std::to_string(weapon_number), inventory_name);
    if (!store().has_key(weapon_name)) store().set_int(weapon_name, initial_value);
}

void inventory::on_enable() { show_level(); }

void inventory::show_level() {
    next_invent_no = show_upgrade_row({final_value, upgrade_prices, blips, upgrade_btn, upgrade_price_text},
                                      store().get_int(weapon_name));
}

// The price charged is the one the row shows. At the highest level the row shows no price and
// nothing is bought, whoever sends the press.
void inventory::upgrade_pressed() {
    SettingsStore& s = store();
    const std::optional<int> price = price_in(upgrade_price_text ? upgrade_price_text->text : "");
    if (!price || next_invent_no <= s.get_int(weapon_name)) return;
    if (s.get_int("total_coins") < *price) {
        set_shown(not_enough_coinobj, true);
        return;
    }
    set_shown(not_enough_coinobj, false);
    s.set_int(weapon_name, next_invent_no);
    s.add_int("total_coins", -*price);
    show_level();
    if (Object* panel = world().find("Weapon_Selection")) {
        world().send_message(*panel, "show_total_coins"_msg, {}, false);
    }
}

}  // namespace bc
