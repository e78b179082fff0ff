/*
 * Names analytics events with the account code, sends them and keeps their counters. A counted
 * event reads its counter, sends that value and stores the next one only after a successful send,
 * so the numbers sent have no gaps from failed sends.
 */
#include "analytics/analytics_events.h"

#include <optional>

#include "analytics/account_code.h"
#include "platform/services/analytics_service.h"
#include "platform/services/settings_store.h"

namespace bc {

Object* find_server_script(World& world, ObjectRef& server_script) {
    // The tag search runs only while the kept reference is empty.
    if (!server_script) {
        if (Object* found = world.find_with_tag("ads_obj")) server_script = found->ref();
    }
    return server_script.get();
}

bool send_account_event(World& world, const Object* server_script, std::string_view suffix,
                        const std::string& parameter, int value) {
    if (!server_script) return false;
    const std::optional<std::string> account = publisher_account_code(*server_script);
    if (!account) return false;
    AnalyticsService* analytics = world.service<AnalyticsService>();
    if (!analytics) return false;
    analytics->send_event(*account + std::string(suffix), {{parameter, value}});
    // True means the event was handed to the service, not that it was delivered.
    return true;
}

void send_counted_event(World& world, const Object* server_script, std::string_view suffix,
                        const std::string& parameter, const std::string& key) {
    SettingsStore& store = world.require_service<SettingsStore>("analytics needs the settings store");
    const int count = store.get_int(key);
    if (send_account_event(world, server_script, suffix, parameter, count)) {
        // A stored 3 is sent as 3 and becomes 4.
        store.set_int(key, saturating_add(count, 1));
    }
}

}  // namespace bc
