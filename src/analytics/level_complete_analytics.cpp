#include "analytics/level_complete_analytics.h"

#include "analytics/analytics_events.h"
#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "platform/services/settings_store.h"

namespace bc {

void level_complete_analytics::start() {
    if (!find_server_script(world(), server_script)) return;
    const int level = GameManager::level_no;
    if (level >= levels_unlocked_before_the_win()) push_level_complete_data(level);
}

// The mission rules raise "levels_unlocked" as they store the win, before this display shows;
// read after that, a first win of the newest level would never count as one. So the value the
// rules saw is asked of them, and the store's only when no mission was won here.
int level_complete_analytics::levels_unlocked_before_the_win() {
    if (Object* rules = world().find_with_tag("ingamegui")) {
        if (const InGameGUI* gui = rules->get<InGameGUI>(); gui && gui->levels_unlocked_before_win) {
            return *gui->levels_unlocked_before_win;
        }
    }
    return world().require_service<SettingsStore>("level_complete_analytics needs the settings store")
        .get_int("levels_unlocked");
}

void level_complete_analytics::push_level_complete_data(int level_no) {
    send_account_event(world(), find_server_script(world(), server_script), "_Level_Complete", "level_number",
                       level_no);
}

}  // namespace bc
