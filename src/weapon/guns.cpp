/*
 * Seeds the rifle's ownership flag in the settings store when its view wakes, and reads it back on
 * each enable to choose between the locked and the owned view.
 */
#include "weapon/guns.h"

#include "platform/services/settings_store.h"

namespace bc {

SettingsStore& guns::store() const {
    return world().require_service<SettingsStore>("the rifle views need the settings store");
}

bool guns::owned(const SettingsStore& store, int weapon_no) { return store.get_int(unlocked_key(weapon_no)) != 0; }

// A fresh install owns rifle 1 only.
void guns::awake() {
    weapon_string = std::to_string(this_weapon_no);
    SettingsStore& s = store();
    const std::string key = unlocked_key(this_weapon_no);
    // The has_key test keeps a rifle bought earlier from being locked again.
    if (!s.has_key(key)) s.set_int(key, this_weapon_no == 1 ? 1 : 0);
}

void guns::on_enable() {
    const bool is_owned = owned(store(), this_weapon_no);
    set_shown(locked_obj, !is_owned);
    set_shown(unlocked_obj, is_owned);
    set_shown(model, true);
}

void guns::on_disable() { set_shown(model, false); }

}  // namespace bc
