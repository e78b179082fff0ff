/*
 * Tests three small parts on bare worlds: a countdown that runs on real time, a toggle that drives
 * an animator's two flags, and an object kept across scene loads. Each test builds just the
 * objects its component needs, then steps the world or calls the component and reads its fields
 * back. The persistence tests also watch a static flag that has to follow the life of the kept
 * object.
 */
#include <gtest/gtest.h>

#include "ads/i_button_listner_script.h"
#include "ads/infinite_object.h"
#include "ads/timer_counter.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

class Countdown : public ::testing::Test {
protected:
    void SetUp() override {
        t.build([&](World& w) {
            Object& o = w.create("timer");
            timer = &o.add<timer_counter>();
            timer->filling_image = o.add<Image>().ref<Image>();
            timer->counter_text = w.create("seconds", &o).add<Text>().ref<Text>();
            // Left inactive, so that a test decides when the countdown begins by activating the
            // object.
            o.set_active(false);
        });
        timer_object = &timer->object();
    }

    const std::string& seconds_shown() { return timer->counter_text->text; }
    float fill() { return timer->filling_image->fill_amount(); }

    TestWorld t;
    timer_counter* timer = nullptr;
    Object* timer_object = nullptr;
};

// The countdown is shown with the interstitial, which may come while a mission is paused.
TEST_F(Countdown, RunsInRealTimeWhileTheGameIsPausedThenHidesAndResets) {
    // Two seconds of game time pass before the freeze, which gives the last check a value to
    // compare with: the clock must still read about 2.0 after five more real seconds.
    t.step_seconds(2.0f);
    t.set_time_scale(0.0f);
    timer_object->set_active(true);
    EXPECT_EQ(seconds_shown(), "5");
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_EQ(timer->filling_image->fill_method, FillMethod::Radial360);

    t.step_seconds(1.6f);
    EXPECT_EQ(seconds_shown(), "3") << "3.4 s left";
    EXPECT_NEAR(fill(), 3.4f / 5.0f, 0.01f);
    EXPECT_NEAR(timer->total_time, 3.4f, 0.02f);
    EXPECT_FLOAT_EQ(timer->max_time, 5.0f);
    EXPECT_FLOAT_EQ(timer->time_change_at, 4.0f);

    // Together with the 1.6 s above this makes 5.02 s, just past the full 5 s.
    t.step_seconds(3.42f);
    EXPECT_FALSE(timer_object->active_self());
    EXPECT_FLOAT_EQ(timer->total_time, 5.0f);
    EXPECT_NEAR(t.world().time().now, 2.0, 0.02) << "game time stayed frozen";
}

TEST_F(Countdown, HiddenEarlyItStartsOverAtItsFullTime) {
    timer_object->set_active(true);
    t.step_seconds(2.0f);
    timer_object->set_active(false);
    EXPECT_FLOAT_EQ(timer->total_time, 5.0f);

    timer_object->set_active(true);
    // With the full 5 s restored, 0.5 s is left here and reads as 0, yet the object stays up until
    // the time has run out. Had the first 2 s still counted, it would be hidden by now.
    t.step_seconds(4.5f);
    EXPECT_TRUE(timer_object->active_self());
    EXPECT_EQ(seconds_shown(), "0");
    t.step_seconds(0.6f);
    EXPECT_FALSE(timer_object->active_self());
}

TEST_F(Countdown, OfNoLengthHidesAtOnce) {
    // A length of 0 makes the remaining share 0 / 0, so the fill has to come out as a plain 0
    // rather than as not-a-number.
    timer->total_time = 0.0f;
    timer_object->set_active(true);
    EXPECT_FLOAT_EQ(fill(), 0.0f);
    t.step();
    EXPECT_FALSE(timer_object->active_self()) << "hidden at once, not stuck on screen";
}

TEST(PrivacyToggle, EachPressSlidesThePrivacyButtonTheOtherWay) {
    TestWorld t;
    i_button_listner_script* toggle = nullptr;
    Animator* animator = nullptr;
    t.build([&](World& w) {
        Object& privacy = w.create("privacy");
        animator = &privacy.add<Animator>();
        toggle = &w.create("i_button").add<i_button_listner_script>();
        toggle->privacy_policy_button = privacy.ref();
        toggle->alter = true;
    });
    // Starting from alter = true, a press sets move_out, clears move_back and flips alter to
    // false; the next press does the reverse. The third row shows that the cycle repeats.
    const struct {
        bool out;
        bool back;
        bool alter_after;
    } presses[] = {{true, false, false}, {false, true, true}, {true, false, false}};
    for (const auto& p : presses) {
        toggle->i_button_listner();
        EXPECT_EQ(animator->get_bool("move_out"), p.out);
        EXPECT_EQ(animator->get_bool("move_back"), p.back);
        EXPECT_EQ(toggle->alter, p.alter_after);
    }
}

TEST(PrivacyToggle, WithoutAnAnimatorItOnlyToggles) {
    TestWorld t;
    i_button_listner_script* toggle = nullptr;
    t.build([&](World& w) { toggle = &w.create("i_button").add<i_button_listner_script>(); });
    toggle->i_button_listner();
    EXPECT_TRUE(toggle->alter);
}

TEST(PersistentObject, OneIsKeptAcrossScenesAndALaterCopyGoesBeforeItStarts) {
    TestWorld t;
    t.world().scenes().add("other", 101, [](World& w) {
        Object& copy = w.create("persistent");
        copy.add<infinite_object>();
        // The Text marks the copy, so the check after the load can tell which of the two
        // same-named objects survived.
        copy.add<Text>();
    });
    t.build([](World& w) { w.create("persistent").add<infinite_object>(); });
    EXPECT_TRUE(infinite_object::objCreated);

    t.world().load_scene_now("other");
    t.step();
    ASSERT_EQ(t.world().find_all<infinite_object>().size(), 1u);
    EXPECT_EQ(t.world().find("persistent")->get<Text>(), nullptr) << "the first one stayed, the copy went";
    int persistent = 0;
    // Counts by name as well as by component, so a copy that lost its component but stayed in the
    // world would still be noticed.
    for (const auto& o : t.world().objects()) persistent += o->name() == "persistent";
    EXPECT_EQ(persistent, 1);
}

TEST(PersistentObject, AnotherIsKeptOnceTheKeptOneIsGone) {
    {
        // The inner scope destroys the first world, and the kept object with it, before the flag
        // is read. The flag is static, so if it stayed set a later world could not keep an object
        // of its own.
        TestWorld t;
        t.build([](World& w) { w.create("persistent").add<infinite_object>(); });
    }
    EXPECT_FALSE(infinite_object::objCreated);
    TestWorld t;
    t.build([](World& w) { w.create("persistent").add<infinite_object>(); });
    EXPECT_TRUE(t.world().find("persistent")->survives_scene_loads());
}

}  // namespace
}  // namespace bc
