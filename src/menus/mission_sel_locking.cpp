/*
 * Adds up the stars of three missions each time it is enabled and opens or locks two entries by
 * comparing that one total with unlock_values.
 */
#include "menus/mission_sel_locking.h"

#include <string>

#include "menus/star_strings.h"
#include "platform/services/settings_store.h"

namespace bc {

int mission_sel_locking::star_total(const SettingsStore& store) {
    int total = 0;
    for (int mission = 0; mission < 3; ++mission) {
        const std::string stars = store.get_string(star_string_key(mission));
        for (std::size_t j = 1; j <= 30; ++j) total += stars_at(stars, j);
    }
    return total;
}

void mission_sel_locking::on_enable() {
    const SettingsStore* store = world().service<SettingsStore>();
    // Without a store the total is 0, so an entry with a positive unlock value stays locked.
    current_number_of_stars = store ? star_total(*store) : 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const bool open = current_number_of_stars >= unlock_values[i];
        if (i < mission_unlocked.size()) set_shown(mission_unlocked[i], open);
        if (i < mission_locked.size()) set_shown(mission_locked[i], !open);
    }
}

}  // namespace bc
