/*
 * Checks the scroller that moves a level list by contact between its newest unlocked button and a
 * marker in the middle of the view. The fixture wires a small list of plain rectangles by hand,
 * stores the unlocked count, and lets the tests step time and read the list's offset, which grows
 * negative as the list moves on. Contact is read through has_collider: a button that has met the
 * marker, or comes before the newest one, has lost its collider. The last test opens the real menu
 * instead and checks which of its two scrollers is enabled.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/LevelSelectionScroll.h"
#include "menus/levelSelection_Scroll.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "support/test_world.h"
#include "menu_fixture.h"

namespace bc {
namespace {

using test::TestWorld;
using selectType = levelSelection_Scroll::selectType;

constexpr float frame = TestWorld::default_frame_time;

// A 400-unit view onto 1000 units of list (600 to scroll), five 100-unit buttons `spacing` apart
// from `first` along the scroll axis, and the middle marker centred at 200.
class ContactScroll : public ::testing::Test {
protected:
    void open(int levels_unlocked, selectType type = selectType::HORIZONTAL, float first = 0.0f, float spacing = 200.0f) {
        t.store().set_int("levels_unlocked", levels_unlocked);
        const bool horizontal = type == selectType::HORIZONTAL;
        t.build([=, this](World& w) {
            Object& root = w.create("root");
            // The root stays inactive until every field is filled, so the scroller first comes to
            // life with its marker, panel and buttons in place and with the unlocked count already
            // stored.
            root.set_active(false);
            Object& list_object = w.create("list", &root);
            ScrollView& list = list_object.add<ScrollView>();
            list.rect = horizontal ? Rect{0, 0, 400, 100} : Rect{0, 0, 100, 400};
            list.content_size = horizontal ? Vec2(1000, 100) : Vec2(100, 1000);
            list.horizontal = horizontal;
            list.vertical = !horizontal;
            Object& marker = w.create("mid", &root);
            marker.add<Image>().rect = horizontal ? Rect{195, 45, 10, 10} : Rect{45, 195, 10, 10};

            levelSelection_Scroll& scroll = list_object.add<levelSelection_Scroll>();
            scroll.Scroll_Type = type;
            scroll.mid_coll = marker.ref();
            scroll.panel = list.ref<ScrollView>();
            // An empty entry fills index 0, so button j sits at unlocked[j]. The bttn list has no
            // such filler and holds button j at j - 1.
            scroll.unlocked.emplace_back();
            for (int j = 1; j <= 5; ++j) {
                Object& button = w.create("level_" + std::to_string(j), &list_object);
                const float along = first + spacing * static_cast<float>(j - 1);
                button.add<Image>().rect = horizontal ? Rect{along, 0, 100, 100} : Rect{0, along, 100, 100};
                scroll.unlocked.push_back(button.ref());
                scroll.bttn.push_back(button.ref());
            }
            list.bind_drag_begin(list_object, "StartDrag");
            list.bind_drag_end(list_object, "EndDrag");
            root.set_active(true);
        });
    }
    levelSelection_Scroll& scroll() { return *t.named("list").get<levelSelection_Scroll>(); }
    ScrollView& list() { return *t.named("list").get<ScrollView>(); }
    float offset() {
        const Vec2 o = list().content_offset();
        return list().horizontal ? o.x : o.y;
    }
    void place_list(float content_offset) {
        ScrollView& l = list();
        // scroll_by is relative, so the list is first brought back to 0 and then moved by the
        // wanted offset.
        l.scroll_by(-l.content_offset());
        l.scroll_by(l.horizontal ? Vec2(content_offset, 0) : Vec2(0, content_offset));
    }

    TestWorld t;
};

TEST_F(ContactScroll, TheListMovesSlowlyTowardsItsEndUntilTheNewestButtonTouchesTheMarker) {
    open(3);
    EXPECT_FALSE(scroll().has_collider(1));
    EXPECT_FALSE(scroll().has_collider(2)) << "only button 3 may stop the list";
    EXPECT_TRUE(scroll().has_collider(3));
    EXPECT_TRUE(scroll().has_collider(4));

    t.step();
    // From 0 towards minus the last button's place (-800) by frame time x 0.2.
    EXPECT_NEAR(offset(), -800.0f * frame * 0.2f, 1e-3f);

    // Button 3's centre (450 on the list) meets the marker's (200) at -250.
    ASSERT_TRUE(t.step_until([&] { return !scroll().has_collider(3); }, 1000));
    // The list moves in whole steps and can pass the exact point. At 1/60 s a frame it would still
    // travel about (800 - 250) x 0.2 / 60 = 1.8 units a step here, which the tolerance of 3
    // covers.
    EXPECT_NEAR(offset(), -250.0f, 3.0f);
    const float stopped = offset();
    t.step(60);
    EXPECT_FLOAT_EQ(offset(), stopped) << "once touched, the list rests where it is";
    EXPECT_TRUE(scroll().has_collider(4));
}

// A button at the end of the list can never reach the marker: the list stops at its end and then
// leaves the player's drags alone instead of pulling back at it for ever.
TEST_F(ContactScroll, AButtonThatCannotReachTheMarkerStopsTheListAtItsEnd) {
    // Button 5 has its centre at 850 and would need an offset of -650 to meet the marker, but the
    // view can travel only to -600. It therefore keeps its collider.
    open(5);
    t.step(600);
    EXPECT_NEAR(offset(), -600.0f, 0.5f);
    EXPECT_TRUE(scroll().has_collider(5));
    place_list(-400.0f);
    t.step(30);
    EXPECT_FLOAT_EQ(offset(), -400.0f);
}

TEST_F(ContactScroll, AButtonAlreadyPastTheMarkerStopsTheListAtOnce) {
    // Button 1 has its centre at 50, already before the marker at 200, so moving the list on could
    // only take it further away.
    open(1);
    t.step(30);
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    EXPECT_FALSE(scroll().has_collider(1));
}

class ContactScrollEnds : public ContactScroll, public ::testing::WithParamInterface<selectType> {};

// Buttons from 100 to 300 on the list: its ends are -100 (first) and -300 (last), inside the
// view's travel of 600. Button 1 is past the marker, so aiming ends at once and speed is 10.
TEST_P(ContactScrollEnds, AListLeftBeyondAnEndIsDrawnBackUnlessDragged) {
    open(1, GetParam(), 100.0f, 50.0f);
    t.step();
    // The expected share of the gap comes from the scroller's own function, whose values are
    // checked separately below. Here it pulls 0 towards -100, a gap of 100, and then -600 towards
    // -300, a gap of 300.
    const float pull = levelSelection_Scroll::blend_factor(frame, 1.0f, 10.0f);
    EXPECT_NEAR(offset(), -100.0f * pull, 1e-3f);

    place_list(-600.0f);
    t.step();
    EXPECT_NEAR(offset(), -600.0f + 300.0f * pull, 1e-3f);

    // The messages that a real drag would send are sent by hand, because place_list moves the list
    // without one. Between them the pull must rest, although -500 lies beyond the end at -300.
    t.world().send_message(t.named("list"), "StartDrag");
    place_list(-500.0f);
    t.step(10);
    EXPECT_FLOAT_EQ(offset(), -500.0f) << "a dragged list is the player's";
    t.world().send_message(t.named("list"), "EndDrag");
    t.step();
    EXPECT_GT(offset(), -500.0f);
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, ContactScrollEnds, ::testing::Values(selectType::HORIZONTAL, selectType::VERTICAL),
                         [](const auto& info) { return info.param == selectType::HORIZONTAL ? "Horizontal" : "Vertical"; });

TEST(ContactScrollBlend, FrameTimeTimesSpeedClampedToOneOrAFifthWhenTimeNearlyStops) {
    struct Case {
        float frame_time, time_scale, speed, factor;
    };
    // The third row clamps 0.2 x 10 = 2 to 1. At scale 0.1 the product still counts, but at 0.05
    // the fixed 0.2 replaces 0.001 x 10 = 0.01, so a nearly frozen game keeps the list moving.
    const Case cases[] = {
        {1.0f / 60, 1.0f, 0.2f, 0.2f / 60},
        {1.0f / 60, 1.0f, 10.0f, 10.0f / 60},
        {0.2f, 1.0f, 10.0f, 1.0f},
        {0.1f, 0.1f, 5.0f, 0.5f},
        {0.001f, 0.05f, 10.0f, 0.2f},
        {0.0f, 0.0f, 0.2f, 0.2f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(levelSelection_Scroll::blend_factor(c.frame_time, c.time_scale, c.speed), c.factor)
            << c.frame_time << " s at scale " << c.time_scale << ", speed " << c.speed;
    }
}

TEST_F(ContactScroll, HidingTheListGivesEveryButtonItsContactBack) {
    open(3);
    // By now buttons 1 to 3 have all lost their colliders, so the checks after hiding show them
    // being given back and not merely left alone.
    ASSERT_TRUE(t.step_until([&] { return !scroll().has_collider(3); }, 1000));
    t.named("root").set_active(false);
    for (int j = 1; j <= 5; ++j) {
        EXPECT_TRUE(scroll().has_collider(j)) << "button " << j;
        EXPECT_EQ(scroll().collider_size(j), Vec2(100.0f)) << "button " << j << " has a box of its own size";
    }

    t.named("root").set_active(true);
    // Showing the list starts a new run with 3 levels unlocked: the earlier buttons lose their
    // contact again and button 3 waits for the marker once more.
    EXPECT_FALSE(scroll().has_collider(2));
    EXPECT_TRUE(scroll().has_collider(3));
    EXPECT_FLOAT_EQ(offset(), 0.0f) << "shown again, the list starts from its beginning";
}

TEST(LevelListScrollers, TheShippedMenuDrivesTheListByPositions) {
    TestWorld t;
    test::open_menu_as_returning_player(t);
    Object& list = t.named("level_list");
    // Both scrollers sit on the same object, so just one of them may be enabled or they would both
    // move the list.
    EXPECT_TRUE(list.get<LevelSelectionScroll>()->enabled());
    EXPECT_FALSE(list.get<levelSelection_Scroll>()->enabled());
}

}  // namespace
}  // namespace bc
