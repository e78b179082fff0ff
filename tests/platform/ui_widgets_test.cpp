/*
 * Each test builds a small scene of widgets, drives it with touches or direct calls, and checks
 * what the widgets report, send or log. Positions are written in design units on a 1280 by 800
 * space with y going down, and px turns them into screen pixels, so the screen size has to be set
 * before a point is converted. Target stands at the receiving end of bindings and keeps what
 * arrives in order. Many expected values rest on exact rects, so moving a widget means working
 * them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/device.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// Records the messages widgets send it.
class Target : public Behaviour {
    BC_BEHAVIOUR(Target, Behaviour)

public:
    std::vector<std::string> calls;
    std::vector<float> floats;
    // Lets a test run code in the middle of a click, while the widget is still going through its
    // bindings.
    std::function<void()> on_ping;

    void ping() {
        // The call is recorded before the hook runs, so it is kept even when the hook destroys the
        // sender.
        calls.push_back("ping");
        if (on_ping) on_ping();
    }
    void pong() { calls.push_back("pong"); }
    void take_int(int v) { calls.push_back("int:" + std::to_string(v)); }
    void take_float(float v) { floats.push_back(v); }
    void take_string(std::string s) { calls.push_back("string:" + s); }
};
// Bindings name their handler by string, so a method that a test binds has to be listed here to be
// reached.
BC_MESSAGES(Target, BC_HANDLER(Target, ping), BC_HANDLER(Target, pong), BC_HANDLER(Target, take_int),
            BC_HANDLER(Target, take_float), BC_HANDLER(Target, take_string))

template <class W>
W& add_widget(World& world, const char* name, Rect rect, Object* parent = nullptr) {
    // A null parent makes the widget a root. With a parent, the rect is relative to the parent's
    // top-left corner.
    W& widget = world.create(name, parent).add<W>();
    widget.rect = rect;
    return widget;
}

void set_screen(TestWorld& tw, int width, int height) {
    tw.world().system<Device>().screen_width = width;
    tw.world().system<Device>().screen_height = height;
}

// A design point as the screen pixel a finger would touch.
Vec2 px(TestWorld& tw, Vec2 design) { return tw.ui().to_screen(design); }

std::string name_at(TestWorld& tw, Vec2 screen) {
    // hit_test gives null where no widget takes the point, and that is turned into a name so the
    // tables can expect it like any other.
    Widget* w = tw.ui().hit_test(screen);
    return w ? w->object().name() : "none";
}

TEST(UiHitTest, FindsTheTopmostWidgetAtScreenPointsOfTwoScreenSizes) {
    TestWorld tw;
    tw.build([](World& w) {
        Image& panel = add_widget<Image>(w, "panel", {100, 100, 600, 400});
        Button& button = add_widget<Button>(w, "button", {50, 50, 200, 100}, &panel.object());
        add_widget<Text>(w, "caption", {0, 0, 200, 100}, &button.object()).raycast_target = false;
        // In design space the badge covers x 330 to 370 and y 140 to 180: 100 + 50 + 180 across
        // and 100 + 50 - 10 down. It sticks out of the button's top and right edges.
        add_widget<Image>(w, "badge", {180, -10, 40, 40}, &button.object());
        add_widget<Image>(w, "overlay", {300, 200, 200, 200});
    });

    struct Screen {
        int width, height;
        float scale, left, bottom;  // where the design space lands, worked out by hand
    };
    // The smaller of the two ratios sets the scale and the rest is split evenly. For 1920x1080
    // that is min(1.5, 1.35) = 1.35, and (1920 - 1280 * 1.35) / 2 = 96 pixels on the left. For
    // 1000x1000 it is 0.78125, with (1000 - 625) / 2 = 187.5 pixels at the bottom.
    const Screen screens[] = {{1920, 1080, 1.35f, 96.0f, 0.0f}, {1000, 1000, 0.78125f, 0.0f, 187.5f}};
    struct Case {
        Vec2 design;
        const char* expected;
    };
    const Case cases[] = {
        {{160, 160}, "button"},   // the caption over it lets taps through
        {{150, 150}, "button"},   // top-left edge belongs to the rect
        {{120, 120}, "panel"},    //
        {{340, 160}, "badge"},    // a child over its parent
        {{320, 220}, "overlay"},  // a later root over the button
        {{699, 499}, "panel"},    //
        {{700, 300}, "none"},     // right edge does not belong to the panel
        {{50, 50}, "none"},       //
    };
    for (const Screen& s : screens) {
        set_screen(tw, s.width, s.height);
        EXPECT_FLOAT_EQ(tw.ui().scale(), s.scale);
        for (const Case& c : cases) {
            // Screen y goes up from the bottom while design y goes down from the top, hence 800
            // minus y. The point is computed here without to_screen, so that to_design is checked
            // against independent numbers.
            const Vec2 screen{s.left + c.design.x * s.scale, s.bottom + (800.0f - c.design.y) * s.scale};
            const Vec2 back = tw.ui().to_design(screen);
            EXPECT_NEAR(back.x, c.design.x, 1e-3f);
            EXPECT_NEAR(back.y, c.design.y, 1e-3f);
            EXPECT_EQ(name_at(tw, screen), c.expected)
                << s.width << "x" << s.height << " at design " << c.design.x << "," << c.design.y;
        }
        // Half of each margin plus one pixel is (49, 1) on the wide screen and (1, 94.75) on the
        // square one, both outside the design space.
        EXPECT_EQ(name_at(tw, {s.left / 2.0f + 1.0f, s.bottom / 2.0f + 1.0f}), "none") << "the margin";
        // Design point (320, 220) lies in the button, which spans 150 to 350 by 150 to 250, but
        // the overlay is on top there. contains looks only at the rect, while hit_test would give
        // the overlay.
        const Vec2 under_overlay{s.left + 320.0f * s.scale, s.bottom + (800.0f - 220.0f) * s.scale};
        EXPECT_TRUE(tw.ui().contains(*tw.world().find("button")->get<Widget>(), under_overlay))
            << "a rect holds its points whatever covers them";
    }
}

TEST(UiHitTest, AnchoredWidgetsKeepToTheWindowsEdgesAtAnyShape) {
    TestWorld tw;
    tw.build([](World& w) {
        const struct {
            const char* name;
            Vec2 anchor;
        } corners[] = {{"top_left", {0, 0}}, {"top_right", {1, 0}}, {"bottom_left", {0, 1}}, {"centred", {0.5f, 0.5f}}};
        for (const auto& c : corners) {
            Image& corner = add_widget<Image>(w, c.name, {0, 0, 100, 100});
            corner.anchor = c.anchor;
            add_widget<Image>(w, (std::string(c.name) + "_child").c_str(), {10, 10, 20, 20}, &corner.object());
        }
        // The rects are placed against the edges of the 1280 by 800 design space: 1180 + 100 =
        // 1280 and 700 + 100 = 800. The anchor then moves them by the spare room beyond those
        // edges.
        w.find("top_right")->get<Image>()->rect.x = 1180;
        w.find("bottom_left")->get<Image>()->rect.y = 700;
        w.find("centred")->get<Image>()->rect = {500, 300, 100, 100};
    });
    const struct {
        int width, height;
        // An anchor of 0 shifts a widget outward by the spare units on the low side, 1 by the same
        // amount on the high side, and 0.5 not at all. At 1280x720 the top right corner widget
        // goes from 1180 to 1180 + 71.111 = 1251.111.
        Rect top_left, top_right, bottom_left, centred;  // in design units, worked out by hand
    } screens[] = {
        // 16:9: 0.9 pixels a unit, 64 pixels (71.1 units) spare on each side.
        {1280, 720, {-71.111f, 0, 100, 100}, {1251.111f, 0, 100, 100}, {-71.111f, 700, 100, 100}, {500, 300, 100, 100}},
        // Square: 0.78125 pixels a unit, 187.5 pixels (240 units) spare above and below.
        {1000, 1000, {0, -240, 100, 100}, {1180, -240, 100, 100}, {0, 940, 100, 100}, {500, 300, 100, 100}},
        {1280, 800, {0, 0, 100, 100}, {1180, 0, 100, 100}, {0, 700, 100, 100}, {500, 300, 100, 100}},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        set_screen(tw, s.width, s.height);
        const auto expect_at = [&](const char* name, Vec2 at) {
            const Rect r = tw.world().find(name)->get<Widget>()->world_rect();
            EXPECT_NEAR(r.x, at.x, 1e-3f) << name;
            EXPECT_NEAR(r.y, at.y, 1e-3f) << name;
        };
        expect_at("top_left", s.top_left.position());
        expect_at("top_right", s.top_right.position());
        expect_at("bottom_left", s.bottom_left.position());
        expect_at("centred", s.centred.position());
        // The child has no anchor of its own set, yet it follows, because its rect is taken from
        // where its parent ended up.
        expect_at("top_right_child", s.top_right.position() + Vec2(10, 10));
        // The window's own corner pixel reaches the corner widget.
        EXPECT_EQ(name_at(tw, {1.0f, static_cast<float>(s.height) - 1.0f}), "top_left");
    }
}

TEST(UiHitTest, SkipsInactiveDisabledAndSeeThroughWidgets) {
    TestWorld tw;
    set_screen(tw, 1280, 800);
    Object* inactive = nullptr;
    tw.build([&](World& w) {
        add_widget<Button>(w, "under", {0, 0, 400, 400});
        inactive = &add_widget<Image>(w, "inactive", {0, 0, 400, 400}).object();
        inactive->set_active(false);
        add_widget<Image>(w, "disabled", {0, 0, 400, 400}).set_enabled(false);
        add_widget<Image>(w, "see_through", {0, 0, 400, 400}).raycast_target = false;
    });
    const Vec2 point = px(tw, {200, 200});
    EXPECT_EQ(name_at(tw, point), "under");
    // The two are "under" and "see_through". Turning off raycast_target hides a widget from
    // touches but it is still shown and laid out.
    EXPECT_EQ(tw.ui().layout().size(), 2u) << "only shown widgets are laid out";

    // Once active it lies over "under" because it was created later. The two roots created after
    // it are still passed over, one disabled and one see-through.
    inactive->set_active(true);
    EXPECT_EQ(name_at(tw, point), "inactive");
}

struct ButtonScene {
    Target* target = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// The scene keeps pointers into `scene`, which must outlive it.
void build_button_scene(TestWorld& tw, ButtonScene& scene) {
    set_screen(tw, 1280, 800);
    tw.build([&](World& w) {
        scene.target = &w.create("receiver").add<Target>();
        scene.button = &add_widget<Button>(w, "button", {100, 100, 200, 100});
        add_widget<Text>(w, "caption", {20, 20, 160, 60}, &scene.button->object()).text = "Fire";
        // The callback and the pointers share the caller's struct, so a test can count clicks and
        // reach the widgets without looking them up by name.
        scene.button->on_click = [&scene] { ++scene.clicks; };
    });
}

TEST(UiButton, TapSendsEachBoundMessageWithItsArgument) {
    TestWorld tw;
    ButtonScene s;
    build_button_scene(tw, s);
    // The argument given at binding time is stored and passed on with every click, and a binding
    // without one calls a handler that takes nothing.
    s.button->bind(s.target->object(), "take_int", 7);
    s.button->bind(s.target->object(), "ping");
    s.button->bind(s.target->object(), "take_string", std::string("go"));

    tw.touch_down(0, px(tw, {150, 150}));  // on the caption, which passes the press to its button
    tw.step();
    EXPECT_TRUE(s.button->pressed());
    // The tint multiplies the button's own colour, so a coloured button stays recognisable while
    // it is pressed.
    EXPECT_EQ(s.button->tint(), s.button->colour * s.button->pressed_tint);
    EXPECT_TRUE(s.target->calls.empty()) << "a button clicks when the finger lifts";

    tw.touch_up(0);
    tw.step();
    EXPECT_FALSE(s.button->pressed());
    EXPECT_EQ(s.target->calls, (std::vector<std::string>{"int:7", "ping", "string:go"}));
    EXPECT_EQ(s.clicks, 1);

    // A direct press runs the same bindings and callback as a tap, so three more calls make six
    // and the click count reaches two.
    EXPECT_TRUE(tw.press("button"));
    EXPECT_EQ(s.target->calls.size(), 6u);
    EXPECT_EQ(s.clicks, 2);
}

TEST(UiButton, ClicksOnlyWhenTheTouchEndsOnIt) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // design points after the one it begins on
        bool clicks;
    };
    // The touch begins at (150, 150) inside the button, which covers 100 to 300 by 100 to 200.
    // Only the last point of the path decides the click, so going out to (500, 500) and back to
    // (200, 150) still counts.
    const Case cases[] = {
        {"stays", {{160, 160}, {170, 170}}, true},
        {"leaves", {{160, 160}, {500, 500}}, false},
        {"leaves and comes back", {{500, 500}, {200, 150}}, true},
        {"ends on another widget", {{600, 150}}, false},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        set_screen(tw, 1280, 800);
        Button* button = nullptr;
        int clicks = 0;
        tw.build([&](World& w) {
            button = &add_widget<Button>(w, "button", {100, 100, 200, 100});
            add_widget<Button>(w, "other", {550, 100, 200, 100});
            button->on_click = [&clicks] { ++clicks; };
        });
        tw.touch_down(0, px(tw, {150, 150}));
        tw.step();
        for (Vec2 p : c.path) {
            tw.touch_move(0, px(tw, p));
            tw.step();
            // The pressed look follows the finger at every step, going off outside the rect and
            // coming back on inside it.
            EXPECT_EQ(button->pressed(), button->world_rect().contains(p)) << c.what;
        }
        tw.touch_up(0);
        tw.step();
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.what;
    }
}

TEST(UiButton, ButtonsThatCannotBeClickedStayQuiet) {
    TestWorld tw;
    ButtonScene s;
    build_button_scene(tw, s);
    s.button->bind(s.target->object(), "ping");

    // Both a real tap and a direct press are tried in each state, since they reach the button by
    // different routes. The direct one reports the refusal by returning false.
    s.button->interactable = false;
    tw.tap(px(tw, {150, 150}));
    EXPECT_FALSE(tw.press(s.button->object()));
    EXPECT_EQ(s.button->tint(), s.button->colour * s.button->disabled_tint);

    s.button->interactable = true;
    s.button->object().set_active(false);
    tw.tap(px(tw, {150, 150}));
    EXPECT_FALSE(tw.press(s.button->object()));
    EXPECT_TRUE(s.target->calls.empty());
    EXPECT_EQ(s.clicks, 0);

    // An object without a button is also refused, but this case is logged with the object's name
    // because nothing there could ever be clicked.
    EXPECT_FALSE(tw.press(s.target->object()));
    EXPECT_TRUE(tw.logged("Ui::press: receiver has no button"));
}

TEST(UiButton, LogsBindingsThatReachNoHandler) {
    TestWorld tw;
    ButtonScene s;
    build_button_scene(tw, s);
    // The binding is made while the object is alive and the object is destroyed afterwards, which
    // leaves the button holding a binding whose target is gone.
    Object& doomed = tw.world().create("doomed");
    s.button->bind(doomed, "ping");
    s.button->bind(s.target->object(), "no_such_handler");
    s.button->bind(s.target->object(), "ping");
    tw.world().destroy_now(doomed);

    // The press still returns true: it tells that the button was clicked, not that every binding
    // found its handler.
    EXPECT_TRUE(tw.press("button"));
    EXPECT_TRUE(tw.logged("UI binding ping has lost its target"));
    EXPECT_TRUE(tw.logged("SendMessage no_such_handler has no receiver!"));
    EXPECT_EQ(s.target->calls, std::vector<std::string>{"ping"}) << "later bindings still run";
}

TEST(UiButton, HandlerThatRemovesTheButtonEndsTheClick) {
    TestWorld tw;
    ButtonScene s;
    build_button_scene(tw, s);
    s.button->bind(s.target->object(), "ping");
    s.button->bind(s.target->object(), "pong");
    // The first binding destroys the button while its click is still being sent. The click has to
    // stop there, so neither pong nor on_click, which comes after the bindings, may run.
    s.target->on_ping = [&] { tw.world().destroy_now(s.button->object()); };

    tw.tap(px(tw, {150, 150}));
    EXPECT_EQ(s.target->calls, std::vector<std::string>{"ping"});
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(tw.world().find("button"), nullptr);
    tw.step();  // nothing may still point at the removed button
}

TEST(UiSlider, PressAndDragSetTheValueAlongItsDirection) {
    struct Case {
        Slider::Direction direction;
        Rect rect;
        Vec2 press;
        bool whole;
        float expected;
    };
    // The value is the distance along the direction over the rect's length, times the range of 10.
    // For x = 200 that is 100 / 400 * 10 = 2.5, or 7.5 counted from the other end. With whole
    // numbers, 114 / 400 * 10 = 2.85 rounds to 3. The last press ends left of the rect at x = 40
    // and is held at 0.
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {100, 100, 400, 40}, {200, 120}, false, 2.5f},
        {Slider::Direction::RightToLeft, {100, 100, 400, 40}, {200, 120}, false, 7.5f},
        {Slider::Direction::BottomToTop, {100, 100, 40, 400}, {120, 200}, false, 7.5f},
        {Slider::Direction::TopToBottom, {100, 100, 40, 400}, {120, 200}, false, 2.5f},
        {Slider::Direction::LeftToRight, {100, 100, 400, 40}, {214, 120}, true, 3.0f},
        {Slider::Direction::LeftToRight, {100, 100, 400, 40}, {40, 120}, false, 0.0f},
    };
    for (const Case& c : cases) {
        TestWorld tw;
        set_screen(tw, 1280, 800);
        Slider* slider = nullptr;
        tw.build([&](World& w) {
            slider = &add_widget<Slider>(w, "slider", c.rect);
            slider->direction = c.direction;
            slider->set_range(0.0f, 10.0f);
            slider->set_whole_numbers(c.whole);
            // Starting from 5 keeps the old value apart from every expected one, so a slider that
            // ignored the drag would fail each case.
            slider->set_value_without_notify(5.0f);
        });
        const Vec2 start{c.rect.x + 1.0f, c.rect.y + 1.0f};
        // A press anywhere on it moves the value there, and the drag keeps it under the finger.
        tw.drag(px(tw, start), px(tw, c.press), 5);
        EXPECT_NEAR(slider->value(), c.expected, 1e-4f) << static_cast<int>(c.direction) << " whole " << c.whole;
    }
}

TEST(UiSlider, ChangesSendTheBoundFloat) {
    TestWorld tw;
    set_screen(tw, 1280, 800);
    Target* target = nullptr;
    Slider* slider = nullptr;
    std::vector<float> seen;
    tw.build([&](World& w) {
        target = &w.create("receiver").add<Target>();
        slider = &add_widget<Slider>(w, "slider", {100, 100, 400, 40});
        slider->set_range(0.0f, 10.0f);
        slider->bind(target->object(), "take_float");
        slider->on_value_changed = [&](float v) { seen.push_back(v); };
    });
    tw.drag(px(tw, {140, 120}), px(tw, {400, 120}), 4);
    ASSERT_FALSE(target->floats.empty());
    // Touching down at x = 140 already sends 40 / 400 * 10 = 1, before any movement, and the drag
    // ends on 300 / 400 * 10 = 7.5.
    EXPECT_FLOAT_EQ(target->floats.front(), 1.0f);
    EXPECT_FLOAT_EQ(target->floats.back(), 7.5f);
    EXPECT_EQ(seen, target->floats);

    target->floats.clear();
    slider->set_value_without_notify(2.0f);
    slider->set_value(2.0f);  // no change
    // NaN is refused outright: nothing is sent and the value stays at 2.
    slider->set_value(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(target->floats.empty());
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    // 25 is cut to the top of the range first, and the handler gets the 10 that was kept rather
    // than the number asked for.
    slider->set_value(25.0f);
    EXPECT_EQ(target->floats, std::vector<float>{10.0f});
    slider->set_range(0.0f, 4.0f);
    EXPECT_EQ(target->floats, (std::vector<float>{10.0f, 4.0f})) << "a narrower range moves the value into it";
    // The value 4 now sits at the top of the range 0 to 4, so the normalized value is 1.
    EXPECT_FLOAT_EQ(slider->normalized_value(), 1.0f);
}

TEST(UiDropdown, ChoosingAnOptionSendsItsIndex) {
    TestWorld tw;
    set_screen(tw, 1280, 800);
    Target* target = nullptr;
    Dropdown* dropdown = nullptr;
    int behind_clicks = 0;
    tw.build([&](World& w) {
        target = &w.create("receiver").add<Target>();
        add_widget<Button>(w, "behind", {600, 600, 200, 100}).on_click = [&] { ++behind_clicks; };
        dropdown = &add_widget<Dropdown>(w, "dropdown", {100, 100, 200, 40});
        dropdown->set_options({"Asia", "Europe", "Africa"});
        dropdown->bind(target->object(), "take_int");
    });
    EXPECT_EQ(dropdown->caption(), "Asia");

    tw.tap(px(tw, {150, 120}));
    ASSERT_TRUE(dropdown->is_open());
    // The list starts right under the box at y = 140 with rows as tall as the box, so row 2 begins
    // at 140 + 2 * 40 = 220 and the tap at y = 230 falls in it.
    EXPECT_EQ(dropdown->item_rect(2), (Rect{100, 220, 200, 40}));
    tw.tap(px(tw, {150, 230}));
    EXPECT_FALSE(dropdown->is_open());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->caption(), "Africa");
    EXPECT_EQ(target->calls, std::vector<std::string>{"int:2"});

    tw.tap(px(tw, {150, 120}));
    tw.tap(px(tw, {150, 230}));
    EXPECT_EQ(target->calls.size(), 1u) << "the same option again is no change";

    tw.tap(px(tw, {150, 120}));
    // This point is on the button behind. The first tap is used up by closing the list, and only
    // the second reaches the button.
    tw.tap(px(tw, {650, 650}));
    EXPECT_FALSE(dropdown->is_open());
    EXPECT_EQ(behind_clicks, 0) << "a tap beside the open list only closes it";
    tw.tap(px(tw, {650, 650}));
    EXPECT_EQ(behind_clicks, 1);

    // Indexes are held to the options there are. 9 becomes 2, which is already chosen and sends
    // nothing, while -3 becomes 0 and is sent.
    dropdown->set_value(9);
    dropdown->set_value(-3);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"int:2", "int:0"}));
    dropdown->set_options({});
    EXPECT_EQ(dropdown->caption(), "");

    // Below the box the list would run from 740 to 860, past the design height of 800, so it goes
    // above instead, from 700 - 3 * 40 = 580.
    dropdown->rect = {100, 700, 200, 40};
    dropdown->set_options({"a", "b", "c"});
    EXPECT_EQ(dropdown->list_rect(), (Rect{100, 580, 200, 120})) << "no room below: the list opens above";
}

TEST(UiScrollView, DragScrollsTheContentWithinItsView) {
    TestWorld tw;
    set_screen(tw, 1280, 800);
    Target* target = nullptr;
    ScrollView* view = nullptr;
    int row_clicks = 0;
    tw.build([&](World& w) {
        target = &w.create("receiver").add<Target>();
        view = &add_widget<ScrollView>(w, "view", {100, 100, 400, 400});
        // The content is as wide as the view but 800 units taller, and that 800 is the whole
        // scroll range the numbers below divide by.
        view->content_size = {400, 1200};
        view->horizontal = false;
        view->bind_drag_begin(target->object(), "ping");
        view->bind_drag_end(target->object(), "pong");
        add_widget<Button>(w, "row0", {0, 0, 400, 400}, &view->object()).on_click = [&] { ++row_clicks; };
        add_widget<Button>(w, "row1", {0, 450, 400, 100}, &view->object());
    });
    // row1 lies at y 550 to 650 before any scrolling, so the point is inside its rect but below
    // the view's bottom edge at 500.
    EXPECT_EQ(name_at(tw, px(tw, {150, 600})), "none") << "content outside the view cannot be tapped";

    tw.tap(px(tw, {300, 150}));
    EXPECT_EQ(row_clicks, 1) << "a tap on a row still clicks it";
    EXPECT_TRUE(target->calls.empty());

    tw.drag(px(tw, {300, 450}), px(tw, {300, 150}), 6);
    EXPECT_EQ(row_clicks, 1) << "a drag that starts on a row scrolls instead";
    // Begin and end arrive once for the whole drag, however many steps it takes, and the plain tap
    // above sent neither.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"ping", "pong"}));
    // Normalized y is 1 at the top and 0 at the bottom. Dragging up by 300 of the 800 units gives
    // 1 - 0.375 = 0.625, while the content offset moves by -300.
    EXPECT_NEAR(view->normalized_position().y, 1.0f - 300.0f / 800.0f, 1e-4f);
    EXPECT_NEAR(view->normalized_position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(view->content_offset().y, -300.0f, 1e-3f);
    // Scrolled by 300, row1 now covers y 250 to 350 and can be hit at 300.
    EXPECT_EQ(name_at(tw, px(tw, {150, 300})), "row1");

    // Each of these drags asks for 340 more, which would make 300 + 680 = 980, so the offset is
    // stopped at -800.
    tw.drag(px(tw, {300, 450}), px(tw, {300, 110}), 4);
    tw.drag(px(tw, {300, 450}), px(tw, {300, 110}), 4);
    EXPECT_FLOAT_EQ(view->normalized_position().y, 0.0f) << "the content stops at its bottom";
    EXPECT_FLOAT_EQ(view->content_offset().y, -800.0f);

    // Each axis is held to 0 and 1 by itself: 7 becomes 1 and 0.5 is kept, even though dragging
    // sideways is turned off.
    view->set_normalized_position({0.5f, 7.0f});
    EXPECT_EQ(view->normalized_position(), Vec2(0.5f, 1.0f));
}

TEST(UiImage, FillAmountStaysWithinZeroAndOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity is held to 1 like any number that is too large, but NaN fits neither end and has to
    // be turned into 0 explicitly.
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.7f, 1.0f}, {inf, 1.0f}, {nan, 0.0f}};
    Image image;
    EXPECT_FLOAT_EQ(image.fill_amount(), 1.0f);
    for (auto [given, kept] : cases) {
        image.set_fill_amount(given);
        EXPECT_FLOAT_EQ(image.fill_amount(), kept) << given;
    }
}

TEST(UiPicture, RejectsBytesThatDoNotFitItsSize) {
    // A picture takes four bytes a pixel, so 2 by 2 needs exactly 16 and 15 is refused. Zero by
    // zero with no bytes is valid, but a negative side is not, even when the byte list is empty.
    EXPECT_NO_THROW(Picture(2, 2, std::vector<std::uint8_t>(16), "ok"));
    EXPECT_NO_THROW(Picture(0, 0, {}, "empty"));
    EXPECT_THROW(Picture(2, 2, std::vector<std::uint8_t>(15), "short"), std::invalid_argument);
    EXPECT_THROW(Picture(-1, 2, {}, "negative"), std::invalid_argument);
}

}  // namespace
}  // namespace bc
