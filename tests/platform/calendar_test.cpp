#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/world.h"
#include "platform/services/calendar.h"

namespace bc {
namespace {

TEST(Calendar, ParsesOnlyRealDaysAndFormatsThemByPattern) {
    EXPECT_EQ(Calendar::parse("2016-05-28"), (CalendarDate{2016, 5, 28}));
    EXPECT_EQ(Calendar::parse("2016-02-29"), (CalendarDate{2016, 2, 29}));
    for (const char* bad : {"2015-02-29", "2016-13-01", "2016-00-10", "2016-05-32", "2016-5-28", "-016-05-28",
                            "2016-05-+8", "2016/05/28", ""}) {
        EXPECT_FALSE(Calendar::parse(bad)) << bad;
    }
    World world;
    Calendar& calendar = world.system<Calendar>();
    calendar.fixed = CalendarDate{2016, 6, 3};
    EXPECT_EQ(calendar.format("dd"), "03");
    EXPECT_EQ(calendar.format("MM"), "06");
    EXPECT_EQ(calendar.format("yyyy"), "2016");
    EXPECT_EQ(calendar.format("yyyy-MM-dd"), "2016-06-03");
}

TEST(Calendar, TodayComesFromTheSystemClockInUtc) {
    World world;
    const CalendarDate today = world.system<Calendar>().today();
    const std::chrono::year_month_day utc{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    // Midnight may pass between the two reads.
    const std::chrono::sys_days read{std::chrono::year(today.year) / today.month / today.day};
    EXPECT_LE(std::chrono::sys_days(utc) - read, std::chrono::days(1));
    EXPECT_GE(std::chrono::sys_days(utc) - read, std::chrono::days(0));
}

}  // namespace
}  // namespace bc
