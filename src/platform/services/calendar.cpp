/*
 * Gives today's date in UTC, writes it out by a pattern, and reads dates from text. A date in
 * `fixed` takes the clock's place in today(), and format() gets its date there, so both follow it.
 * parse() uses no state and accepts only real days.
 */
#include "platform/services/calendar.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace bc {

CalendarDate Calendar::today() const {
    if (fixed) return *fixed;
    // Rounding down to whole days drops the time of day; no time zone is applied.
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date{days};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

std::string Calendar::format(std::string_view pattern) const {
    // Read once, so a text made around midnight cannot mix two days.
    const CalendarDate date = today();
    std::string out;
    char digits[16];
    while (!pattern.empty()) {
        // For 5 March 2024, "dd.MM.yyyy" gives "05.03.2024"; a lone "d" or "yyy" is copied as it
        // stands.
        if (pattern.starts_with("yyyy")) {
            std::snprintf(digits, sizeof digits, "%04d", date.year);
            out += digits;
            pattern.remove_prefix(4);
        } else if (pattern.starts_with("MM") || pattern.starts_with("dd")) {
            std::snprintf(digits, sizeof digits, "%02d", pattern[0] == 'M' ? date.month : date.day);
            out += digits;
            pattern.remove_prefix(2);
        } else {
            out += pattern.front();
            pattern.remove_prefix(1);
        }
    }
    return out;
}

std::optional<CalendarDate> Calendar::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Needed because from_chars accepts a minus sign: "2024--5-01" has its dashes in place and
    // would give month -5.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        const auto [end, error] = std::from_chars(first, first + length, value);
        if (error != std::errc() || end != first + length) return std::nullopt;
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Refuses days the calendar lacks, such as 2023-02-29.
    if (!date.ok()) return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

}  // namespace bc
