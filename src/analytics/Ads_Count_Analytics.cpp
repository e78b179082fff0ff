/*
 * Turns an ad kind into a counted analytics event through a table, so supporting another kind
 * takes one more row.
 */
#include "analytics/Ads_Count_Analytics.h"

#include <string_view>

#include "analytics/analytics_events.h"

namespace bc {

namespace {

struct AdKind {
    std::string_view kind;
    std::string_view event;
    const char* counter;
};

// The last column holds settings keys; renaming one leaves that kind's stored count behind.
constexpr AdKind ad_kinds[] = {{"admob", "_For_Admob", "Admob_ad_count"},
                               {"unity", "_For_Unity", "Unity_ad_count"},
                               {"home", "_For_Home", "Home_ad_count"},
                               {"reward", "_For_Reward", "Reward_ad_count"}};

}  // namespace

void Ads_Count_Analytics::Push_Ad_Data(const std::string& Ad_is) {
    Object* catalogue = find_server_script(world(), server_script);
    for (const AdKind& kind : ad_kinds) {
        // The match is exact, so "Admob" with a capital reaches the log line below instead.
        if (Ad_is == kind.kind) {
            send_counted_event(world(), catalogue, kind.event, "_Ad_count", kind.counter);
            return;
        }
    }
    world().log().write("Ads_Count_Analytics: unknown ad kind '" + Ad_is + "' is not counted");
}

}  // namespace bc
