#include "ads/read_date.h"

#include <charconv>
#include <string>

#include "ads/ad_policy.h"
#include "platform/services/calendar.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// The formatted date part as a number; 0 when it holds none.
int parse_int(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

SettingsStore& read_date::store() { return world().require_service<SettingsStore>("read_date needs the settings store"); }

void read_date::awake() { Check_For_Release(); }

void read_date::Check_For_Release() {
    SettingsStore& s = store();
    if (!s.has_key("dev_rel")) s.set_int("dev_rel", 0);
    if (s.get_int("dev_rel") != 0) {
        dev_release = true;
        return;
    }
    const Calendar& calendar = world().system<Calendar>();
    date = parse_int(calendar.format("dd"));
    month = parse_int(calendar.format("MM"));
    year = parse_int(calendar.format("yyyy"));
    compare_to_release();
}

void read_date::compare_to_release() {
    const bool released = year > expected_year || (year == expected_year && month > expected_month) ||
                          (year == expected_year && month == expected_month && date >= expected_date);
    if (!released) {
        dev_release = false;
        return;
    }
    // Held back for one country: the gate stays as it was and "dev_rel" stays 0.
    if (ad_policy::country_rule_applies(store())) return;
    dev_release = true;
    store().set_int("dev_rel", 1);
}

}  // namespace bc
