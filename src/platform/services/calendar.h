#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/system.h"

namespace bc {

class World;

struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDate&) const = default;
};

// Today's date in UTC: from the system clock, or the date it was set to (--date, tests).
class Calendar : public System {
public:
    explicit Calendar(World&) {}

    // When set, today() is this date instead of the system clock's.
    std::optional<CalendarDate> fixed;

    CalendarDate today() const;
    // Today formatted by a pattern of "dd" (day, two digits), "MM" (month, two digits) and
    // "yyyy" (year, four digits); other characters stand as they are.
    std::string format(std::string_view pattern) const;

    // "YYYY-MM-DD" of a real calendar day; nothing for anything else.
    static std::optional<CalendarDate> parse(std::string_view text);
};

}  // namespace bc
