#include "analytics/level_Start_analytics.h"

#include "analytics/analytics_events.h"
#include "core/GameManager.h"
#include "core/game_data.h"
#include "platform/services/settings_store.h"

namespace bc {

void level_Start_analytics::start() {
    // A battle plays no level: its set-up leaves the level number at 0, which must not pass
    // for the first start of level 1.
    if (game_data::Instance(world()).get_gameMode() == 1) return;
    Object* catalogue = find_server_script(world(), server_script);
    SettingsStore& store = world().require_service<SettingsStore>("level_Start_analytics needs the settings store");
    int level = GameManager::level_no;
    const int next_to_report = store.get_int("level_start_count");
    if (level <= 0) {
        level += 1;
        GameManager::level_no = level;
    }
    if (level != next_to_report) return;
    if (send_account_event(world(), catalogue, "_Level_Start", "level_number", next_to_report)) {
        store.set_int("level_start_count", saturating_add(next_to_report, 1));
    }
}

}  // namespace bc
