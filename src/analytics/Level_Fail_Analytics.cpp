#include "analytics/Level_Fail_Analytics.h"

#include <string>

#include "analytics/analytics_events.h"
#include "core/GameManager.h"

namespace bc {

void Level_Fail_Analytics::start() {
    const int level = GameManager::level_no;
    // Only levels 1 to 5 have failure counters; a level number below 1 names no level.
    if (level < 1 || level > last_reported_level) return;
    const std::string number = std::to_string(level);
    send_counted_event(world(), find_server_script(world(), server_script), "_Level_no_" + number,
                       "_Fail_count_is", "level_no_" + number + "_fail_count");
}

}  // namespace bc
