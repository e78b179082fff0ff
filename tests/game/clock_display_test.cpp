/*
 * Takes one display through falling readings and checks which ones rewrite the text. The display
 * remembers its last text as well as its last reading, so changing texts forces a write.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock_display.h"
#include "support/test_world.h"

namespace bc {
namespace {

TEST(ClockDisplay, WritesTheTextOnlyWhenTheReadingItShowsChanges) {
    test::TestWorld tw;
    Text* text = nullptr;
    Text* other = nullptr;
    tw.build([&](World& w) {
        text = &w.create("time_remain_text").add<Text>("00:00");
        other = &w.create("battle_time_text").add<Text>("00:00");
    });
    // Between shows the text is marked, so a show that leaves it alone leaves the mark.
    struct Case {
        float seconds;
        const char* shown;
    };
    // 74.6 still rounds to 75 s, so the mark stays, while 74.4 rounds to 74 and is written. At
    // 59.6 there are 0 whole minutes and the seconds round to 60, hence 00:60.
    const std::vector<Case> cases = {
        {75.0f, "01:15"}, {74.6f, "mark"},  {74.4f, "01:14"}, {74.0f, "mark"},
        {60.2f, "01:00"}, {59.6f, "00:60"}, {59.4f, "00:59"}, {0.0f, "00:00"},
    };
    ClockDisplay display;
    for (const Case& k : cases) {
        display.show(*text, k.seconds);
        EXPECT_EQ(text->text, k.shown) << k.seconds << " s";
        text->text = "mark";
    }
    display.show(*other, 0.0f);
    EXPECT_EQ(other->text, "00:00") << "another text gets the reading even when it is the same";
    other->text = "mark";
    display.show(*text, 0.0f);
    EXPECT_EQ(text->text, "00:00") << "and so does the first one again";
}

}  // namespace
}  // namespace bc
