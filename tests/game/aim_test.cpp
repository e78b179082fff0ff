/*
 * Drives the weapon's view and aiming controls through simulated touches, keys and wheel turns,
 * and checks where the view, the zoom and the stored settings end up. Each fixture builds a small
 * world holding only the objects its tests reach and resets the static values it depends on. A
 * test then feeds input and steps frames, because touches and keys act on a step, while setting a
 * slider or showing a panel acts at once. A drag first moves the look control's target angles, and
 * the view follows them over later frames, so tests let it settle before reading the final angles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/InGameGUI.h"
#include "core/array_start_pos.h"
#include "core/game_data.h"
#include "core/time_controller.h"
#include "platform/media/camera.h"
#include "platform/services/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"
#include "weapon/Gun.h"
#include "weapon/MouseLook.h"
#include "weapon/ZoomInOut.h"
#include "weapon/desktop_controls.h"
#include "weapon/sensitivity_value.h"
#include "message_log.h"

namespace bc {
namespace {

using test::MessageLog;
using test::TestWorld;

// Angles are compared in degrees. The view eases towards its target, so the last small remainder
// has to be allowed for.
constexpr float tolerance = 0.05f;
constexpr float settle_seconds = 3.0f;

// The player's rig in a tiny mission: the look control with its view camera, the level
// record, the mission rules, the clock and the scope's zoom slider.
struct AimRig {
    struct Options {
        Vec3 limits{45.0f, -45.0f, 0.0f};  // maximum, minimum, start yaw
        int level = 1;
        int stability = 1;
        float fov = 40.0f;
    };

    // Where the zoom slider lies on the 1280x800 design space.
    static constexpr Rect slider_rect{1150.0f, 150.0f, 60.0f, 500.0f};

    TestWorld t;
    MouseLook* look = nullptr;
    // Tests write its Mode to stop play: the look control runs at 0 and stands still at -1, 1 and
    // 2.
    InGameGUI* gui = nullptr;
    time_controller* clock = nullptr;
    Slider* zoom_slider = nullptr;
    Object* zoom_panel = nullptr;

    AimRig() : AimRig(Options{}) {}
    explicit AimRig(Options o) {
        // Sensitivity, level number and shot flag are static and outlive a world, so they are set
        // before the build. Otherwise a value left by an earlier test would reach the components
        // as they start. A test that wants another sensitivity must set it after constructing the
        // rig.
        MouseLook::sensitivity = 1.0f;
        GameManager::level_no = o.level;
        InGameGUI::is_player_shoot = false;
        t.build([&](World& w) {
            w.create("game_data").add<game_data>().ist_damage = o.stability;
            Object& env = w.create("env");
            env.set_tag("env");
            array_start_pos& record = env.add<array_start_pos>();
            record.rot_x_limits = o.limits;
            record.total_time = 100.0f;

            Object& rules = w.create("ingamegui");
            rules.set_tag("ingamegui");
            gui = &rules.add<InGameGUI>();
            clock = &w.create("time_controller_go").add<time_controller>();

            zoom_panel = &w.create("zoom_panel");
            // The slider is a child of the panel, so hiding the panel takes the slider out of play
            // as well.
            zoom_slider = &w.create("zoom_slider", zoom_panel).add<Slider>();
            zoom_slider->rect = slider_rect;
            // An upward finger movement raises the value, which the slider test relies on.
            zoom_slider->direction = Slider::Direction::BottomToTop;

            Object& player = w.create("Player");
            player.set_tag("Player");
            Object& eye = w.create("MainCamera", &player);
            eye.set_tag("MainCamera");
            // The field of view sets the turning speed: at 40 a pixel of drag turns the view by 40
            // / 600, about 0.067 degrees.
            eye.add<Camera>().field_of_view = o.fov;
            look = &player.add<MouseLook>();
            look->time_controller_script = clock->ref<time_controller>();
            look->slider_obj = zoom_slider->object().ref();
            look->slider_tex = zoom_slider->ref<Widget>();
        });
        t.ui();
    }

    // Yaw and pitch of the rig as the player sees them: right and up are positive.
    float yaw() const { return math::delta_angle(0.0f, look->transform().euler_angles().y); }
    // A positive rotation about x tips the view down, so the sign is turned round to make up
    // positive.
    float pitch() const { return -math::delta_angle(0.0f, look->transform().euler_angles().x); }

    // Widget rectangles are in design units but touches are in screen pixels, so a point taken
    // from a rectangle must pass through here first.
    Vec2 screen(Vec2 design) { return t.ui().to_screen(design); }

    // A finger put down mid-view, moved by `by` pixels in `frames` equal moves and lifted,
    // and one more frame after the lift.
    void drag_view(Vec2 by, int frames = 10, float frame_time = TestWorld::default_frame_time) {
        // This start lies well clear of the zoom slider, which would otherwise keep the finger and
        // leave the view still.
        const Vec2 from{400.0f, 300.0f};
        t.drag(from, from + by, frames, frame_time);
        t.step(1, frame_time);
    }
    void settle() { t.step_seconds(settle_seconds); }
};

TEST(MouseLookDrag, TurnsByTheMovementTimesFieldOfViewOverSixHundredTimesSensitivity) {
    struct Case {
        float fov, sensitivity;
        Vec2 by;
        float yaw, pitch;
    };
    // Expected degrees are pixels * fov / 600 * sensitivity: 300 * 40 / 600 is 20, at fov 5 it is
    // 2.5, and -150 pixels at sensitivity 2 give -20.
    const Case cases[] = {
        {40.0f, 1.0f, {300.0f, 0.0f}, 20.0f, 0.0f},  {5.0f, 1.0f, {300.0f, 0.0f}, 2.5f, 0.0f},
        {40.0f, 0.5f, {300.0f, 0.0f}, 10.0f, 0.0f},  {40.0f, 2.0f, {-150.0f, 0.0f}, -20.0f, 0.0f},
        {40.0f, 1.0f, {0.0f, 150.0f}, 0.0f, 10.0f},  {40.0f, 1.0f, {0.0f, -150.0f}, 0.0f, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fov " + std::to_string(c.fov) + ", sensitivity " + std::to_string(c.sensitivity));
        AimRig rig({.fov = c.fov});
        // Set after the rig is built, since its constructor puts the sensitivity back to 1.
        MouseLook::sensitivity = c.sensitivity;
        rig.settle();
        rig.drag_view(c.by);
        rig.settle();
        // This field holds only the field of view's share. It stays at 40 / 600 in the cases where
        // the player's sensitivity is 0.5 or 2.
        EXPECT_NEAR(rig.look->sensitivityX, c.fov / 600.0f, 1e-6f);
        EXPECT_NEAR(rig.look->rotationX, c.yaw, tolerance);
        EXPECT_NEAR(rig.look->rotationY, c.pitch, tolerance);
        // The angles are checked twice, in the control's own fields and on the transform, so that
        // a value computed but not applied is caught.
        EXPECT_NEAR(rig.yaw(), c.yaw, tolerance);
        EXPECT_NEAR(rig.pitch(), c.pitch, tolerance) << "an upward drag looks up";
    }
}

TEST(MouseLookDrag, CountsEachFramesMovementOnceHoweverManyPhysicsStepsTheFrameHas) {
    // From a physics step every other frame up to five steps in one frame.
    for (const float frame_time : {1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 25.0f, 1.0f / 10.0f}) {
        SCOPED_TRACE("frame time " + std::to_string(frame_time));
        AimRig rig;
        rig.settle();
        // The same 300 pixels must give 20 degrees at each frame time. Adding a frame's movement
        // again on each physics step would push the slow-frame case on to the 45 degree limit, and
        // skipping frames without a physics step would leave the fast one short.
        rig.drag_view({300.0f, 0.0f}, 7, frame_time);
        rig.settle();
        EXPECT_NEAR(rig.yaw(), 20.0f, tolerance);
    }
}

TEST(MouseLookLimits, ATargetPastTheLevelsLimitIsSetBackOnTheSameStepAndTheViewSettlesThere) {
    struct Case {
        Vec2 by;
        float yaw, pitch;
    };
    // The record's limits are yaw 30 to -30; the pitch keeps the rig's own -60 to 60.
    const Case cases[] = {{{2000.0f, 0.0f}, 30.0f, 0.0f},
                          {{-2000.0f, 0.0f}, -30.0f, 0.0f},
                          {{0.0f, 2000.0f}, 0.0f, 60.0f},
                          {{0.0f, -2000.0f}, 0.0f, -60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("drag " + std::to_string(c.by.x) + ", " + std::to_string(c.by.y));
        AimRig rig({.limits = {30.0f, -30.0f, 0.0f}});
        rig.settle();
        // The drag is spelled out instead of using drag_view because the target must be checked
        // after each single move.
        rig.t.touch_down(0, {400.0f, 300.0f});
        rig.t.step();
        for (int i = 1; i <= 10; ++i) {
            rig.t.touch_move(0, Vec2(400.0f, 300.0f) + c.by * (static_cast<float>(i) / 10.0f));
            rig.t.step();
            // Each move adds about 13.3 degrees, so the yaw target would reach 40 on the third
            // move and the pitch target about 67 on the fifth. Checking inside the loop shows that
            // the target is held at once and not merely drawn back later.
            ASSERT_LE(std::abs(rig.look->rotationXtemp), 30.0f);
            ASSERT_LE(std::abs(rig.look->rotationYtemp), 60.0f);
        }
        rig.t.touch_up(0);
        rig.settle();
        EXPECT_NEAR(rig.look->rotationX, c.yaw, tolerance);
        EXPECT_NEAR(rig.yaw(), c.yaw, tolerance);
        EXPECT_NEAR(rig.pitch(), c.pitch, tolerance);
    }
}

TEST(MouseLookLimits, ARecordLeftAtItsDefaultLimitsLetsTheViewTurnFreely) {
    // The record lists the maximum first, so these defaults read as a maximum of -360 and a
    // minimum of 360. The control must still end up with -360 as its lower limit and 360 as its
    // upper one, or no angle would lie within the range.
    AimRig rig({.limits = {-360.0f, 360.0f, 0.0f}});
    rig.settle();
    EXPECT_FLOAT_EQ(rig.look->x_min_limit, -360.0f);
    EXPECT_FLOAT_EQ(rig.look->x_max_limit, 360.0f);
    rig.drag_view({300.0f, 0.0f});
    rig.settle();
    EXPECT_NEAR(rig.yaw(), 20.0f, tolerance);
}

TEST(MouseLookSwing, OpensOnTheStartYawIgnoringDragsThenKeepsTheLevelsLimits) {
    struct Case {
        float start_yaw, settled_yaw, least_peak;
    };
    // A start beyond the limits is reached by the swing and then pulled back inside them.
    for (const Case c : {Case{25.0f, 25.0f, 10.0f}, Case{100.0f, 40.0f, 60.0f}}) {
        SCOPED_TRACE("start yaw " + std::to_string(c.start_yaw));
        AimRig rig({.limits = {40.0f, -40.0f, c.start_yaw}});
        float peak = 0.0f;
        rig.t.touch_down(0, {400.0f, 300.0f});
        rig.t.step();
        // Whatever its name suggests, this flag is false during the opening swing and turns true
        // once the swing is over and the limits apply.
        EXPECT_FALSE(rig.look->is_flag_ignore_limit);
        for (int i = 1; i <= 10 && !rig.look->is_flag_ignore_limit; ++i) {
            // Each move would turn the view 4 degrees to the left if it counted, so a settled yaw
            // equal to the expected one proves the moves were dropped. The loop stops when the
            // swing ends, because later moves would count.
            rig.t.touch_move(0, {400.0f - 60.0f * static_cast<float>(i), 300.0f});
            rig.t.step();
            peak = std::max(peak, rig.look->rotationX);
        }
        rig.t.touch_up(0);
        ASSERT_TRUE(rig.t.step_until([&] {
            // The peak is sampled inside the condition because the view falls back afterwards, and
            // a single reading after the swing would miss it.
            peak = std::max(peak, rig.look->rotationX);
            return rig.look->is_flag_ignore_limit;
        }, 60));
        rig.settle();
        EXPECT_GE(peak, c.least_peak) << "the swing is not held by the limits";
        EXPECT_NEAR(rig.yaw(), c.settled_yaw, tolerance) << "drags during the swing are dropped";
        EXPECT_FLOAT_EQ(rig.look->minimumX, -40.0f);
        EXPECT_FLOAT_EQ(rig.look->maximumX, 40.0f);
        EXPECT_FLOAT_EQ(rig.look->minimumY, -60.0f);
        EXPECT_FLOAT_EQ(rig.look->maximumY, 60.0f);
    }
}

TEST(MouseLookSway, DriftsTheViewByTheRiflesStabilityExceptOnTheFirstLevel) {
    struct Case {
        int level, stability;
        float noise_x, noise_y;
    };
    // The expected sway fits 0.35 and 0.2 scaled by (5 - stability) / 4: stability 1 gives the
    // full amount, 3 gives half, and 5 gives none. Level 1 has none even at stability 1.
    const Case cases[] = {{1, 1, 0.0f, 0.0f}, {2, 5, 0.0f, 0.0f}, {2, 1, 0.35f, 0.2f}, {7, 3, 0.175f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", stability " + std::to_string(c.stability));
        AimRig rig({.level = c.level, .stability = c.stability});
        rig.settle();
        EXPECT_NEAR(rig.look->noiseX, c.noise_x, 1e-6f);
        EXPECT_NEAR(rig.look->noiseY, c.noise_y, 1e-6f);
        if (c.noise_x == 0.0f) {
            // Compared exactly, because with no drag, no start yaw and no sway nothing may touch
            // the targets at all.
            EXPECT_EQ(rig.look->rotationXtemp, 0.0f);
            EXPECT_EQ(rig.look->rotationYtemp, 0.0f);
            EXPECT_EQ(rig.yaw(), 0.0f);
        } else {
            // The sway moves the target angles themselves, so it shows here without any drag.
            EXPECT_GT(std::abs(rig.look->rotationXtemp), 0.01f);
            EXPECT_GT(std::abs(rig.look->rotationYtemp), 0.01f);
        }
    }
}

TEST(MouseLookZoomSlider, ADragThatBeginsOnTheSliderMovesOnlyTheSlider) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "zoom panel shown" : "zoom panel hidden");
        // Level 2 with stability 1 has full sway, so a frozen sway can be told from one that was
        // never there.
        AimRig rig({.level = 2, .stability = 1});
        rig.zoom_panel->set_active(shown);
        rig.settle();
        const Vec2 start = rig.screen({1180.0f, 600.0f});
        rig.t.touch_down(0, start);
        rig.t.step();
        // Read after the touch has landed, since the sway moves the target until the slider takes
        // the finger.
        const float target_x = rig.look->rotationXtemp;
        const float target_y = rig.look->rotationYtemp;
        const float sway_x = rig.look->noisedeltaX;
        const Quat pose = rig.look->transform().rotation();
        // Up along the slider, then away to the left: the slider keeps the finger.
        for (int i = 1; i <= 20; ++i) {
            rig.t.touch_move(0, start + Vec2(i <= 10 ? 0.0f : -30.0f * static_cast<float>(i - 10), 20.0f * static_cast<float>(i)));
            rig.t.step();
            // With the panel hidden the same drag turns the view, so the checks for a still view
            // do not apply.
            if (!shown) continue;
            ASSERT_EQ(rig.look->rotationXtemp, target_x);
            ASSERT_EQ(rig.look->rotationYtemp, target_y);
            ASSERT_EQ(rig.look->noisedeltaX, sway_x);
            ASSERT_EQ(rig.look->transform().rotation(), pose);
        }
        rig.t.touch_up(0);
        // A few more frames let the sway move the target again, or let the last movement of the
        // hidden-panel drag arrive.
        rig.t.step(5);
        if (shown) {
            EXPECT_GT(rig.zoom_slider->value(), 0.5f);
            EXPECT_NE(rig.look->rotationXtemp, target_x) << "the sway goes on once the finger is lifted";
        } else {
            EXPECT_EQ(rig.zoom_slider->value(), 0.0f);
            // The drag ends 300 pixels to the left, about -20 degrees. Asking for only 10 leaves
            // room for the sway.
            EXPECT_LT(rig.look->rotationXtemp, target_x - 10.0f);
        }
    }
}

TEST(MouseLookPause, NothingMovesWhileTheMissionIsNotPlayingAndAPausedDragIsNotReplayed) {
    // The start yaw of 25 gives the rig an opening swing that can be held back.
    AimRig rig({.limits = {40.0f, -40.0f, 25.0f}, .level = 2, .stability = 1});
    rig.gui->Mode = -1;
    rig.t.step_seconds(1.0f);
    EXPECT_FALSE(rig.look->is_flag_ignore_limit) << "the opening swing waits for the start";
    EXPECT_EQ(rig.look->rotationXtemp, 0.0f);

    rig.gui->Mode = 0;
    rig.settle();
    ASSERT_TRUE(rig.look->is_flag_ignore_limit);
    for (const int mode : {1, 2}) {
        rig.gui->Mode = mode;
        const float target_x = rig.look->rotationXtemp;
        const float target_y = rig.look->rotationYtemp;
        const float yaw = rig.look->rotationX;
        const float sway_x = rig.look->noisedeltaX;
        const Quat pose = rig.look->transform().rotation();
        rig.drag_view({300.0f, 150.0f});
        rig.t.step_seconds(1.0f);
        // Exact comparison is meant: outside play the targets, the view and the sway must all
        // stand still, not just move slowly.
        EXPECT_EQ(rig.look->rotationXtemp, target_x);
        EXPECT_EQ(rig.look->rotationX, yaw);
        EXPECT_EQ(rig.look->noisedeltaX, sway_x);
        EXPECT_EQ(rig.look->transform().rotation(), pose);

        // Back in play only the sway moves the targets; the paused drag would be 20 and 10 degrees.
        rig.gui->Mode = 0;
        // Three frames are enough for a remembered drag to show, yet short enough to keep the sway
        // within half a degree.
        rig.t.step(3);
        EXPECT_NEAR(rig.look->rotationXtemp, target_x, 0.5f);
        EXPECT_NEAR(rig.look->rotationYtemp, target_y, 0.5f);
    }
}

TEST(MouseLookEnable, EachEnablingRestartsTheClockAndClearsThePlayersShotFlag) {
    AimRig rig;
    rig.t.step();
    // Holding the shot stops the clock, and the unchanged time half a second later confirms it
    // before the restart is tried.
    rig.clock->shoot_pressed(true);
    InGameGUI::is_player_shoot = true;
    const float held = time_controller::time_left;
    rig.t.step_seconds(0.5f);
    ASSERT_FLOAT_EQ(time_controller::time_left, held);

    // The control is already enabled, so it is switched off first to make the next line a real
    // enabling.
    rig.look->set_enabled(false);
    rig.look->set_enabled(true);
    EXPECT_FALSE(InGameGUI::is_player_shoot);
    rig.t.step_seconds(0.5f);
    EXPECT_NEAR(time_controller::time_left, held - 0.5f, 0.02f);
}

// The sensitivity setting on a settings panel with its slider bound to it.
struct SensitivitySetting {
    TestWorld t;
    sensitivity_value* setting = nullptr;
    Slider* slider = nullptr;

    // `stored` < 0 leaves the key out.
    explicit SensitivitySetting(float stored, bool shown = true) {
        MouseLook::sensitivity = 1.0f;
        // The value must be in the store before the build, because the setting reads it when its
        // panel is first shown.
        if (stored >= 0.0f) t.store().set_float("sen_value", stored);
        t.build([&](World& w) {
            Object& panel = w.create("settings_panel");
            slider = &w.create("sen_slider", &panel).add<Slider>();
            slider->rect = {400.0f, 400.0f, 400.0f, 40.0f};
            setting = &panel.add<sensitivity_value>();
            setting->sen_slider = slider->ref<Slider>();
            // Moving the slider sends this message to the panel, where the setting stores and
            // applies the new value.
            slider->bind(panel, "on_slider_change");
            // Hidden within the build, the setting does not get to apply anything before a test
            // shows the panel.
            panel.set_active(shown);
        });
        t.step();
    }
};

TEST(SensitivitySetting, ShowsHalfTheStoredSensitivityAndAppliesIt) {
    struct Case {
        const char* name;
        float stored;  // < 0: no key
        float slider, sensitivity, stored_after;
    };
    // The slider runs from 0 to 1 for a sensitivity up to 2, so it shows half the stored number.
    // With no key, the default of 1 is applied and also written to the store.
    const Case cases[] = {
        {"fresh install", 0.5f, 0.25f, 0.5f, 0.5f},
        {"no key", -1.0f, 0.5f, 1.0f, 1.0f},
        {"highest", 2.0f, 1.0f, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensitivitySetting s(c.stored);
        EXPECT_FLOAT_EQ(s.slider->value(), c.slider);
        EXPECT_FLOAT_EQ(MouseLook::sensitivity, c.sensitivity);
        // The fallback of -1 cannot be a stored sensitivity, so a key that was never written would
        // show up.
        EXPECT_FLOAT_EQ(s.t.store().get_float("sen_value", -1.0f), c.stored_after);
    }
}

TEST(SensitivitySetting, AMovedSliderStoresTwiceItsValueWithinATenthAndTwo) {
    struct Case {
        float slider, stored, shown;
    };
    // 0.02 doubles to 0.04, which is raised to the least value of 0.1, and the slider is then
    // moved to 0.05 to agree with it. 0.4 simply becomes 0.8.
    const Case cases[] = {{0.02f, 0.1f, 0.05f}, {0.0f, 0.1f, 0.05f}, {0.4f, 0.8f, 0.4f}, {1.0f, 2.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slider " + std::to_string(c.slider));
        SensitivitySetting s(-1.0f);
        s.slider->set_value(c.slider);
        EXPECT_FLOAT_EQ(s.t.store().get_float("sen_value"), c.stored);
        EXPECT_FLOAT_EQ(s.slider->value(), c.shown);
        EXPECT_FLOAT_EQ(MouseLook::sensitivity, c.stored);
    }
}

TEST(SensitivitySetting, TakesEffectOnlyOnceShownAndRereadsTheStoreEachTimeItIsShown) {
    SensitivitySetting s(0.5f, false);
    EXPECT_FLOAT_EQ(MouseLook::sensitivity, 1.0f);
    Object& panel = s.setting->object();
    panel.set_active(true);
    EXPECT_FLOAT_EQ(MouseLook::sensitivity, 0.5f);

    panel.set_active(false);
    // Changed while the panel is hidden, so only a fresh read on showing it can bring the slider
    // to 0.8.
    s.t.store().set_float("sen_value", 1.6f);
    panel.set_active(true);
    EXPECT_FLOAT_EQ(s.slider->value(), 0.8f);
    EXPECT_FLOAT_EQ(MouseLook::sensitivity, 1.6f);
    EXPECT_FLOAT_EQ(s.t.store().get_float("sen_value"), 1.6f) << "showing the value does not store it back";
}

// The two zoom-step buttons of the old scope controls.
struct ZoomButtons {
    TestWorld t;
    Image* zoom_in = nullptr;
    Image* zoom_out = nullptr;

    ZoomButtons() {
        // The zoom index is static, so it is put back to 0 for each test.
        Gun::IndexZoom = 0;
        t.build([&](World& w) {
            zoom_in = &add(w, "zoom_in", {100.0f, 100.0f, 100.0f, 100.0f}, true);
            zoom_out = &add(w, "zoom_out", {100.0f, 300.0f, 100.0f, 100.0f}, false);
        });
        t.ui();
    }
    static Image& add(World& w, const char* name, Rect rect, bool zoom_in) {
        Object& o = w.create(name);
        Image& image = o.add<Image>();
        image.rect = rect;
        ZoomInOut& button = o.add<ZoomInOut>();
        button.is_zoom_in = zoom_in;
        button.normal_picture = std::string(name) + "_normal";
        button.active_picture = std::string(name) + "_active";
        return image;
    }
    Vec2 centre(const Image& image) {
        // The middle of the rectangle, turned into the screen pixels that touches use: the zoom-in
        // button's is 150, 150 in design units.
        return t.ui().to_screen(image.rect.position() + image.rect.size() * 0.5f);
    }
    void tap(const Image& image, int times) {
        for (int i = 0; i < times; ++i) t.tap(centre(image));
    }
};

TEST(ZoomInOut, TapsStepTheZoomIndexWithinZeroAndThree) {
    ZoomButtons b;
    b.tap(*b.zoom_in, 2);
    EXPECT_EQ(Gun::IndexZoom, 2);
    // Three taps from 2 would make 5 but stop at 3. The single zoom-out tap that follows must give
    // 2, which shows that no surplus steps were kept.
    b.tap(*b.zoom_in, 3);
    EXPECT_EQ(Gun::IndexZoom, 3);
    b.tap(*b.zoom_out, 1);
    EXPECT_EQ(Gun::IndexZoom, 2);
    b.tap(*b.zoom_out, 4);
    EXPECT_EQ(Gun::IndexZoom, 0);
}

TEST(ZoomInOut, ShowsTheActivePictureWhileHeldAndStepsOnlyWhenLiftedOnIt) {
    ZoomButtons b;
    const Vec2 on = b.centre(*b.zoom_in);
    b.t.touch_down(0, on);
    b.t.step();
    EXPECT_EQ(b.zoom_in->picture_name, "zoom_in_active");
    EXPECT_EQ(Gun::IndexZoom, 0);
    b.t.touch_up(0);
    b.t.step();
    EXPECT_EQ(b.zoom_in->picture_name, "zoom_in_normal");
    EXPECT_EQ(Gun::IndexZoom, 1);

    b.t.touch_down(0, on);
    b.t.step();
    // Far outside the button, which is 100 units wide, so the finger is lifted off it and must not
    // step the zoom.
    b.t.touch_move(0, on + Vec2(400.0f, 0.0f));
    b.t.step();
    b.t.touch_up(0);
    b.t.step(2);
    EXPECT_EQ(b.zoom_in->picture_name, "zoom_in_normal") << "a finger slid off does not leave it held";
    EXPECT_EQ(Gun::IndexZoom, 1);

    b.zoom_in->object().set_active(false);
    b.t.tap(on);
    EXPECT_EQ(Gun::IndexZoom, 1) << "a hidden button takes no taps";
}

struct DesktopRig {
    TestWorld t;
    // Stands in for the rig and the mission rules the desktop keys reach.
    MessageLog* player = nullptr;
    Button* fire = nullptr;
    Slider* zoom_slider = nullptr;

    DesktopRig() {
        t.build([&](World& w) {
            Object& p = w.create("Player");
            // Records the name of each message the widgets send, in order, so tests can check what
            // a key led to without real mission rules.
            player = &p.add<MessageLog>();
            fire = &w.create("fire_btn").add<Button>();
            fire->rect = {1000.0f, 500.0f, 150.0f, 150.0f};
            fire->bind(p, "shoot_pressed");
            Button& zoom = w.create("zoom_btn").add<Button>();
            zoom.rect = {1000.0f, 300.0f, 150.0f, 150.0f};
            zoom.bind(p, "zoom_pressed");
            zoom_slider = &w.create("zoom_slider").add<Slider>();
            zoom_slider->rect = {1150.0f, 150.0f, 60.0f, 500.0f};
            zoom_slider->bind(p, "zoom_changed");
            desktop_controls& keys = w.create("desktop_controls").add<desktop_controls>();
            keys.fire_button = fire->ref<Button>();
            keys.zoom_button = zoom.ref<Button>();
            keys.zoom_slider = zoom_slider->ref<Slider>();
        });
    }
    void key(const char* name) {
        // Press and release both come before the step, so even a key tapped within a single frame
        // has to be noticed.
        t.input().key_down(name);
        t.input().key_up(name);
        t.step();
    }
    void wheel(float notches) {
        t.input().scroll(notches);
        t.step();
    }
};

TEST(DesktopControls, KeysAndTheRightButtonPressTheButtonsAFingerWould) {
    DesktopRig d;
    d.key("Space");
    d.key("Z");
    d.key("Mouse1");
    // X is bound to nothing and must add no entry to the log.
    d.key("X");
    EXPECT_EQ(d.player->calls, (std::vector<std::string>{"shoot_pressed", "zoom_pressed", "zoom_pressed"}));

    d.t.input().key_down("Space");
    // The key stays down for five frames but may add only one entry, bringing the total from three
    // to four.
    d.t.step(5);
    d.t.input().key_up("Space");
    d.t.step();
    EXPECT_EQ(d.player->calls.size(), 4u) << "a held key fires once";

    d.fire->object().set_active(false);
    d.key("Space");
    EXPECT_EQ(d.player->calls.size(), 4u) << "a hidden fire button ignores the key";
}

TEST(DesktopControls, EscapeNeedsNoMissionRules) {
    DesktopRig d;
    // This world has no mission rules, so the key must not send a message that nobody takes, which
    // would leave a line in the log.
    d.key("Escape");
    EXPECT_FALSE(d.t.logged("has no receiver"));
}

TEST(DesktopControls, AClickInTheViewFiresButADragOrAClickOnAWidgetDoesNot) {
    struct Case {
        const char* what;
        Vec2 from;
        Vec2 to;
        int shots;
    };
    const Case cases[] = {
        {"a click in the view", {300, 300}, {302, 301}, 1},
        {"a drag that turns the view", {300, 300}, {340, 300}, 0},
        {"a click on the zoom slider", {}, {}, 0},
    };
    for (Case c : cases) {
        DesktopRig d;
        // The slider case leaves its points at zero as a mark, because the screen position can
        // only be worked out once this rig's world exists. The loop copies each case so that it
        // can be filled in here.
        if (c.from == Vec2(0.0f)) c.from = c.to = d.t.world().system<Ui>().to_screen({1180.0f, 400.0f});
        d.t.input().touch_down(desktop_controls::mouse_touch, c.from);
        d.t.step();
        d.t.input().touch_move(desktop_controls::mouse_touch, c.to);
        d.t.step();
        d.t.input().touch_up(desktop_controls::mouse_touch);
        d.t.step();
        // Only shots are counted, since a click on the slider may send messages of its own.
        const auto shots = std::count(d.player->calls.begin(), d.player->calls.end(), "shoot_pressed");
        EXPECT_EQ(shots, c.shots) << c.what;
    }
}

TEST(DesktopControls, TheWheelMovesTheZoomSliderATenthPerNotchWithinItsRange) {
    DesktopRig d;
    d.wheel(2.0f);
    EXPECT_NEAR(d.zoom_slider->value(), 0.2f, 1e-6f);
    d.wheel(-1.0f);
    EXPECT_NEAR(d.zoom_slider->value(), 0.1f, 1e-6f);
    // Twenty notches from 0.1 would reach 2.1 and stop at 1. Thirty back would go below zero and
    // stop at 0.
    d.wheel(20.0f);
    EXPECT_FLOAT_EQ(d.zoom_slider->value(), 1.0f);
    d.wheel(-30.0f);
    EXPECT_FLOAT_EQ(d.zoom_slider->value(), 0.0f);
    EXPECT_EQ(d.player->calls.size(), 4u) << "each move tells the slider's listeners";

    d.zoom_slider->object().set_active(false);
    d.wheel(3.0f);
    EXPECT_FLOAT_EQ(d.zoom_slider->value(), 0.0f) << "a hidden slider does not move";
}

}  // namespace
}  // namespace bc
