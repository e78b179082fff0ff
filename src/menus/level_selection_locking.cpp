/*
 * Turns the stored progress and main_menu_1::mission_no into the open and locked looks of one
 * mission's buttons. The mission is read only in on_enable, so it must be set before this object
 * is shown.
 */
#include "menus/level_selection_locking.h"

#include <algorithm>

#include "menus/main_menu_1.h"
#include "menus/star_strings.h"
#include "platform/services/settings_store.h"

namespace bc {

int level_selection_locking::open_buttons(int unlocked, int mission) {
    const int per_mission = main_menu_1::levels_in_mission;
    // With 35 unlocked, q is 1 and r is 5: mission 0 gets 35, mission 1 gets 5 and mission 2 gets
    // 0.
    const int q = unlocked / per_mission;
    const int r = unlocked % per_mission;
    if (mission == q) return r;
    // Every button of an earlier mission is open: `unlocked` is at least its last level.
    return mission < q ? unlocked : 0;
}

void level_selection_locking::on_enable() {
    const SettingsStore* store = world().service<SettingsStore>();
    levels_unlocked = store ? main_menu_1::first_open_levels(*store) : 1;
    mission_selected = main_menu_1::mission_no;
    levels_star_string = store ? store->get_string(star_string_key(mission_selected)) : std::string();

    const int first_level = mission_selected * main_menu_1::levels_in_mission;
    // With 40 levels shipped, mission 1 has 10 of them; mission 2 would come to -20, which is
    // raised to 0.
    const int shipped_here = std::max(0, levels_shipped - first_level);
    const int open = std::min(open_buttons(levels_unlocked, mission_selected), shipped_here);
    for (std::size_t j = 1; j < unlocked_levels.size(); ++j) {
        const int button = static_cast<int>(j);
        const bool is_open = button <= open;
        set_shown(unlocked_levels[j], is_open);
        if (j < locked_levels.size()) set_shown(locked_levels[j], !is_open);
        // With 35 unlocked, the mark falls on button 5 of mission 1, since 30 + 5 is 35.
        if (j < next_level_marks.size()) set_shown(next_level_marks[j], is_open && first_level + button == levels_unlocked);
        if (Object* o = unlocked_levels[j].get(); o && is_open) {
            world().send_message(*o, "activate_stars"_msg, stars_at(levels_star_string, j), false);
        }
    }
}

}  // namespace bc
