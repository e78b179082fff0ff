/*
 * Builds displays in a TestWorld and compares the text they write with numbers put in the store
 * beforehand. The store has to be filled before the build, because the tests read the text
 * straight after it without calling show() themselves. Later changes to the store are followed by
 * an explicit show(). Coins, medic packs and air strikes come from one integer each, while stars
 * are a sum over digit strings.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/show_values.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;
using value_type = show_values::value_type;

// Positions run from 0 to 100 and the index is not checked, so a key outside that range would
// write past the string. {{1, '2'}, {2, '3'}} gives "023" followed by zeros.
std::string star_string(const std::map<int, char>& digits) {
    std::string s(101, '0');
    for (const auto& [pos, digit] : digits) s[static_cast<std::size_t>(pos)] = digit;
    return s;
}

// The type and the text reference are set right after the component is added, still inside the
// build callback, so the first show already finds them.
show_values& add_display(World& w, value_type type, const std::string& initial_text = "") {
    Object& o = w.create("display");
    Text& text = o.add<Text>(initial_text);
    show_values& display = o.add<show_values>();
    display.type = type;
    display.text = text.ref<Text>();
    return display;
}

std::string shown(const show_values& display) { return display.text->text; }

TEST(ShowValues, ShowsTheStoredNumberOfEachTypeAndRereadsItOnShow) {
    TestWorld t;
    t.store().set_int("total_coins", 57);
    t.store().set_int("medic_pack_count", 3);
    t.store().set_int("air_strike_count", 4);
    // The star digits 2 and 3 add up to the 5 expected below; the later '1' in stars_value3 raises
    // the total to 6.
    t.store().set_string("stars_value1", star_string({{1, '2'}, {2, '3'}}));
    std::map<value_type, show_values*> displays;
    t.build([&](World& w) {
        for (value_type type : {value_type::coins, value_type::stars, value_type::medic, value_type::airstrike}) {
            displays[type] = &add_display(w, type);
        }
    });

    EXPECT_EQ(shown(*displays[value_type::coins]), "57");
    EXPECT_EQ(shown(*displays[value_type::stars]), "5");
    EXPECT_EQ(shown(*displays[value_type::medic]), "3");
    EXPECT_EQ(shown(*displays[value_type::airstrike]), "4");

    t.store().set_int("total_coins", 1200);
    t.store().set_int("medic_pack_count", 0);
    // A negative count is shown as stored, not raised to zero.
    t.store().set_int("air_strike_count", -1);
    t.store().set_string("stars_value3", star_string({{30, '1'}}));
    for (auto& [type, display] : displays) display->show();

    EXPECT_EQ(shown(*displays[value_type::coins]), "1200");
    EXPECT_EQ(shown(*displays[value_type::stars]), "6");
    EXPECT_EQ(shown(*displays[value_type::medic]), "0");
    EXPECT_EQ(shown(*displays[value_type::airstrike]), "-1");
}

TEST(ShowValues, StarTotalAddsTheDigitsAtPositionsOneToThirtyOfAllThreeStrings) {
    const struct Case {
        const char* what;
        std::map<std::string, std::string> strings;
        int total;
    } cases[] = {
        {"no star strings stored", {}, 0},
        {"all zero",
         {{"stars_value1", star_string({})}, {"stars_value2", star_string({})}, {"stars_value3", star_string({})}},
         0},
        {"position 31 lies outside the mission", {{"stars_value1", star_string({{1, '3'}, {2, '3'}, {31, '1'}})}}, 6},
        {"position 0 is never used", {{"stars_value2", star_string({{0, '3'}, {30, '2'}})}}, 2},
        {"every string counts",
         {{"stars_value1", star_string({{5, '1'}})},
          {"stars_value2", star_string({{6, '2'}})},
          {"stars_value3", star_string({{7, '3'}})}},
         6},
        {"a short string counts the digits it has", {{"stars_value1", "0321"}}, 6},
    };
    // A new world per case keeps one case's strings out of the next one's total. In the short
    // string "0321" position 0 adds nothing and 3 + 2 + 1 gives 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld t;
        for (const auto& [key, value] : c.strings) t.store().set_string(key, value);
        show_values* display = nullptr;
        t.build([&](World& w) { display = &add_display(w, value_type::stars); });
        EXPECT_EQ(shown(*display), std::to_string(c.total));
    }
}

TEST(ShowValues, UnknownTypeLogsOncePerShowAndLeavesTheTextAlone) {
    TestWorld t;
    show_values* display = nullptr;
    // 7 is none of the four types used above; the show during the build accounts for the first log
    // line.
    t.build([&](World& w) { display = &add_display(w, static_cast<value_type>(7), "keep"); });
    EXPECT_EQ(t.log().count("select your type"), 1);

    display->show();
    // Stepping must add no log line: the count goes from 1 to 2 through show() alone.
    t.step(3);
    EXPECT_EQ(t.log().count("select your type"), 2);
    EXPECT_EQ(shown(*display), "keep");
}

}  // namespace
}  // namespace bc
