/*
 * Seeds one weapon's clip-size level in the settings store and hands the stored level to the
 * shared row drawing at each enabling.
 */
#include "weapon/clip_size_controller.h"

#include "platform/services/settings_store.h"
#include "weapon/upgrade_row.h"

namespace bc {

SettingsStore& clip_size_controller::store() const {
    return world().require_service<SettingsStore>("the clip-size row needs the settings store");
}

std::string clip_size_controller::key() const { return upgrade_key(weapon_name, "clipsize"); }

void clip_size_controller::awake() {
    // Set first, because key() is built from it.
    weapon_name = std::to_string(weapon_number);
    // Only a missing level is written, so a stored one survives.
    if (!store().has_key(key())) store().set_int(key(), initial_value);
}

void clip_size_controller::on_enable() {
    show_upgrade_row({final_value, upgrade_prices, blips, upgrade_btn, upgrade_price_text}, store().get_int(key()));
}

}  // namespace bc
