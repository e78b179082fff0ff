/*
 * Keeps the rifle choice in the settings store instead of a member, so reads and writes both go
 * through the required store service.
 */
#include "core/game_data.h"

#include "platform/services/settings_store.h"

namespace bc {

SettingsStore& game_data::store() {
    return world().require_service<SettingsStore>("game_data needs the settings store");
}

int game_data::get_ist_weapon_no() {
    if (!store().has_key("weapon_sel_1")) store().set_int("weapon_sel_1", 1);
    return store().get_int("weapon_sel_1");
}

void game_data::set_ist_weapon_no(int weapon_number) { store().set_int("weapon_sel_1", weapon_number); }

}  // namespace bc
