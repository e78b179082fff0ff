/*
 * GuiScreen hands a test's drawing function to the Ui system's Gui on every frame, and the tests
 * read back the recorded items or feed presses in. A press, whether from a touch or from a direct
 * call, is answered by the return value of a button call in a later frame's drawing. Each test
 * therefore queues its input first, then steps the world, then checks its counters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/device.h"
#include "platform/ui/button.h"
#include "platform/ui/gui.h"
#include "platform/ui/picture.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// Draws whatever the test gives it, every frame.
class GuiScreen : public Behaviour {
    BC_BEHAVIOUR(GuiScreen, Behaviour)

public:
    explicit GuiScreen(std::function<void(Gui&)> draw) : draw_(std::move(draw)) {}
    void on_gui() override { draw_(world().system<Ui>().gui()); }

private:
    std::function<void(Gui&)> draw_;
};
BC_MESSAGES(GuiScreen)

void build_screen(TestWorld& tw, std::function<void(Gui&)> draw) {
    // The component keeps its own copy of the function and calls it on every step. Locals that the
    // function captures by reference must therefore stay alive for as long as the world is
    // stepped.
    tw.build([draw = std::move(draw)](World& w) { w.create("screen").add<GuiScreen>(draw); });
}

const Colour red{1.0f, 0.0f, 0.0f, 1.0f};

TEST(UiGui, RecordsEveryCallOfTheFrameInOrder) {
    TestWorld tw;
    auto picture = std::make_shared<Picture>(1, 1, std::vector<std::uint8_t>{0, 0, 0, 255}, "dot");
    build_screen(tw, [&](Gui& gui) {
        gui.box({0, 0, 1280, 800}, "shade");
        gui.colour = red;
        // Colour and enabled are state on the Gui that each following call copies into its item,
        // so "off" is recorded red and disabled while "coins" is enabled again.
        gui.enabled = false;
        gui.button({10, 20, 30, 40}, "off");
        gui.enabled = true;
        gui.label({50, 60, 70, 80}, "coins");
        gui.texture({1, 2, 3, 4}, picture);
        gui.repeat_button({5, 6, 7, 8}, "hold");
        gui.button({9, 9, 9, 9}, picture);
    });
    // The second pass would find twelve items, or a red first box, if the list or the tint carried
    // over from the frame before.
    for (int frame = 0; frame < 2; ++frame) {
        tw.step();
        const std::vector<GuiItem>& items = tw.ui().gui().items();
        ASSERT_EQ(items.size(), 6u) << "each frame starts a new list";
        EXPECT_EQ(items[0].kind, GuiKind::Box);
        EXPECT_EQ(items[0].colour, Colour(1.0f)) << "the tint starts white every frame";
        EXPECT_EQ(items[1].kind, GuiKind::Button);
        EXPECT_EQ(items[1].rect, (Rect{10, 20, 30, 40}));
        EXPECT_EQ(items[1].label, "off");
        EXPECT_EQ(items[1].colour, red);
        EXPECT_FALSE(items[1].enabled);
        EXPECT_EQ(items[2].kind, GuiKind::Label);
        EXPECT_EQ(items[2].label, "coins");
        EXPECT_TRUE(items[2].enabled);
        EXPECT_EQ(items[3].kind, GuiKind::Texture);
        EXPECT_EQ(items[3].picture, picture);
        EXPECT_EQ(items[4].kind, GuiKind::RepeatButton);
        EXPECT_EQ(items[5].kind, GuiKind::Button);
        EXPECT_EQ(items[5].picture, picture);
    }
}

TEST(UiGui, PressGuiPressesTheNextFramesButtonOnce) {
    TestWorld tw;
    std::vector<int> presses(3, 0);
    build_screen(tw, [&](Gui& gui) {
        // Both buttons share a label on purpose, so that a press by label has to choose between
        // them.
        if (gui.button({0, 0, 100, 50}, "Buy")) ++presses[0];
        if (gui.button({0, 100, 100, 50}, "Buy")) ++presses[1];
        gui.enabled = false;
        if (gui.button({0, 200, 100, 50}, "Off")) ++presses[2];
    });
    tw.step();

    // The press waits for the next drawing, where the matching call returns true. Stepping three
    // frames shows that it is used up by the first.
    tw.press_gui("Buy");
    tw.step(3);
    EXPECT_EQ(presses, (std::vector<int>{1, 0, 0})) << "the first button of that label, once";

    // The index counts items in the recorded list from zero, so 1 is the second "Buy", which a
    // press by label did not reach.
    tw.ui().gui().press(std::size_t{1});
    tw.step(2);
    EXPECT_EQ(presses, (std::vector<int>{1, 1, 0})) << "by place in the list";

    // "Off" is drawn but disabled and "Missing" is never drawn. Both presses are dropped with the
    // same log line and no counter moves.
    tw.press_gui("Off");
    tw.press_gui("Missing");
    tw.step(2);
    EXPECT_EQ(presses, (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(tw.logged("GUI press: no enabled button 'Off' was drawn"));
    EXPECT_TRUE(tw.logged("GUI press: no enabled button 'Missing' was drawn"));
}

TEST(UiGui, TapOverAButtonPressesItInTheNextFrame) {
    TestWorld tw;
    tw.world().system<Device>().screen_width = 1920;
    tw.world().system<Device>().screen_height = 1080;
    int plays = 0;
    int widget_clicks = 0;
    std::vector<bool> held;
    std::string first_label = "Play";
    tw.build([&](World& w) {
        // The widget fills exactly the rect of the Gui button, so a tap that got past the Gui
        // would show up in widget_clicks.
        Button& under = w.create("under").add<Button>();
        under.rect = {100, 100, 200, 80};
        under.on_click = [&] { ++widget_clicks; };
        w.create("screen").add<GuiScreen>([&](Gui& gui) {
            if (gui.button({100, 100, 200, 80}, first_label)) ++plays;
            gui.label({100, 100, 200, 80}, "250");  // a price drawn over the button
        });
    });
    // One frame is drawn before any touch, so that there are recorded buttons for the touch to
    // land on.
    tw.step();
    auto at = [&](Vec2 design) { return tw.ui().to_screen(design); };

    tw.tap(at({150, 140}));
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(widget_clicks, 0) << "the Gui draws over the widgets and takes the tap";
    tw.step(2);
    EXPECT_EQ(plays, 1);

    // The button spans x from 100 to 300, so 350 misses it.
    tw.tap(at({350, 140}));
    EXPECT_EQ(plays, 1);

    tw.touch_down(0, at({150, 140}));
    tw.step();
    held.push_back(tw.ui().gui().items()[0].held);
    // Moving off the button clears held while the finger is still down, and lifting it out there
    // presses nothing.
    tw.touch_move(0, at({500, 140}));
    tw.step();
    held.push_back(tw.ui().gui().items()[0].held);
    tw.touch_up(0);
    tw.step(2);
    EXPECT_EQ(held, (std::vector<bool>{true, false}));
    EXPECT_EQ(plays, 1) << "a touch that left the button does not press it";

    tw.touch_down(0, at({150, 140}));
    tw.step();
    // The label changes between touch down and touch up. The press still looks for "Play", the
    // label it began on, finds only "Quit" in the same place, and is logged as missed.
    first_label = "Quit";
    tw.touch_up(0);
    tw.step(2);
    EXPECT_EQ(plays, 1) << "a screen that changed under the finger is not pressed in the wrong place";
    EXPECT_TRUE(tw.logged("GUI press: no enabled button 'Play' was drawn"));
}

TEST(UiGui, RepeatButtonIsTrueInEveryFrameItIsHeld) {
    TestWorld tw;
    tw.world().system<Device>().screen_width = 1280;
    tw.world().system<Device>().screen_height = 800;
    int frames_down = 0;
    build_screen(tw, [&](Gui& gui) {
        if (gui.repeat_button({0, 0, 200, 200}, "zoom")) ++frames_down;
    });
    tw.step();

    tw.touch_down(0, tw.ui().to_screen({100, 100}));
    tw.step(3);
    tw.touch_up(0);
    tw.step(3);
    // Three frames with the finger down count three, and the three after the lift add none.
    EXPECT_EQ(frames_down, 3);

    // A press by label has no hold behind it, so the repeat button is true for one frame only and
    // the count goes from 3 to 4.
    tw.press_gui("zoom");
    tw.step(2);
    EXPECT_EQ(frames_down, 4);
}

}  // namespace
}  // namespace bc
