/*
 * Shows scores on a pop-up and checks its text, its clip and the moment it hides itself. Each shot
 * activates the object and then sends it the score, which picks the text and one of two clips; the
 * pop-up stays up until that clip has run.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/on_enable_anim.h"
#include "platform/media/animation.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// The two lengths differ so that a miss hidden on the hit's timing would be noticed.
constexpr float fired_length = 0.5f;
constexpr float missed_length = 0.8f;

// The score pop-up as the mission scene holds it: hidden until a shot, with its two clips.
struct PopUpScene {
    TestWorld t;
    Object* pop_up = nullptr;
    Text* text = nullptr;

    PopUpScene() {
        t.build([&](World& w) {
            pop_up = &w.create("score_text_obj");
            pop_up->set_active(false);
            auto& anim = pop_up->add<Animation>();
            anim.play_automatically = false;
            anim.add_clip({"fired_anim_1", fired_length});
            anim.add_clip({"new_missed", missed_length});
            text = &pop_up->add<Text>();
            pop_up->add<on_enable_anim>();
        });
    }
    // What the mission rules do with every score.
    void shot(int score) {
        // Activation comes first, so the message finds the pop-up active even when it was hidden
        // before.
        pop_up->set_active(true);
        t.world().send_message(*pop_up, "set_text", score);
    }
};

// 0 and 11 have texts of their own. Other scores get a plus sign put in front, even a negative
// one, hence "+-3 points".
TEST(PopUps, TextForEachKindOfScore) {
    struct Case {
        int score;
        const char* text;
    };
    for (const Case& c : {Case{0, "You have Missed"}, Case{7, "+7 points"}, Case{10, "+10 points"},
                          Case{11, "BullsEye"}, Case{-3, "+-3 points"}}) {
        PopUpScene s;
        s.shot(c.score);
        EXPECT_EQ(s.text->text, c.text) << c.score;
    }
}

TEST(PopUps, HitHidesAfterItsClip) {
    PopUpScene s;
    s.shot(7);
    EXPECT_TRUE(s.pop_up->get<Animation>()->is_playing("fired_anim_1"));

    // Checked at 0.4 s and 0.6 s, on either side of the clip's end at 0.5 s.
    s.t.step_seconds(fired_length - 0.1f);
    EXPECT_TRUE(s.pop_up->active_self());
    s.t.step_seconds(0.2f);
    EXPECT_FALSE(s.pop_up->active_self());
}

TEST(PopUps, MissPlaysItsOwnClipAndIsNotCutShortByTheShowingsHide) {
    PopUpScene s;
    // The tilt is set beforehand to show that a miss turns the pop-up upright again.
    s.pop_up->transform().set_local_euler_angles(Vec3(0.0f, 0.0f, 30.0f));
    s.shot(0);
    EXPECT_TRUE(s.pop_up->get<Animation>()->is_playing("new_missed"));
    EXPECT_NEAR(glm::length(s.pop_up->transform().local_euler_angles()), 0.0f, 1e-4f);

    // At 0.6 s a hit would be gone but the miss still shows; at 0.9 s its 0.8 s clip is over.
    s.t.step_seconds(fired_length + 0.1f);
    EXPECT_TRUE(s.pop_up->active_self());
    s.t.step_seconds(missed_length - fired_length);
    EXPECT_FALSE(s.pop_up->active_self());
}

TEST(PopUps, ShotWhileShownGetsItsFullClip) {
    PopUpScene s;
    s.shot(7);
    s.t.step_seconds(0.3f);
    s.shot(9);  // still shown: the rules' activation changes nothing
    EXPECT_EQ(s.text->text, "+9 points");

    // This is 0.7 s after the first shot, whose hide was due at 0.5 s. The second shot at 0.3 s
    // must have replaced it, moving the end to 0.8 s.
    s.t.step_seconds(fired_length - 0.1f);
    EXPECT_TRUE(s.pop_up->active_self());
    s.t.step_seconds(0.2f);
    EXPECT_FALSE(s.pop_up->active_self());
}

TEST(PopUps, ShownAgainByTheNextShotAfterHiding) {
    PopUpScene s;
    s.shot(5);
    s.t.step_seconds(fired_length + 0.1f);
    // The pop-up must really be hidden here, or the next shot would not test showing it again.
    ASSERT_FALSE(s.pop_up->active_self());

    s.shot(11);
    EXPECT_TRUE(s.pop_up->active_self());
    EXPECT_EQ(s.text->text, "BullsEye");
    s.t.step_seconds(fired_length + 0.1f);
    EXPECT_FALSE(s.pop_up->active_self());
}

}  // namespace
}  // namespace bc
