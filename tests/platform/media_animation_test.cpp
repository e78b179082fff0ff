/*
 * Steps a TestWorld through frames of 1/8 s and checks how an Animation component advances,
 * blends, ends and rewinds its clips. The tests start clips with play or cross_fade, step the
 * world, then read time, weight and the playing flag from each clip's state. A clip's expected
 * time is frames times 0.125 s times the time scale and its speed, wrapped for a loop and back at
 * 0 after an end or a stop. Two tests build worlds of their own: one follows the list of
 * animations in Media, the other records where in a frame clips advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/animation.h"
#include "platform/media/media.h"
#include "support/test_world.h"

namespace bc {
namespace {

// Frames of 1/8 s add up exactly, so clip ends land on a known frame.
constexpr float frame = 0.125f;

// A soldier with a one-shot firing clip of 1 s, a looping walk of 2 s and a death of 0.5 s.
class MediaAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        tw.build([this](World& w) {
            Object& soldier = w.create("soldier");
            anim = &soldier.add<Animation>();
            // Given no wrap mode, a clip plays once and ends on reaching its length.
            anim->add_clip({"fire", 1.0f});
            anim->add_clip({"walk", 2.0f, WrapMode::Loop});
            anim->add_clip({"die", 0.5f});
        });
    }

    void step(int frames) { tw.step(frames, frame); }
    // Dereferences the pointer, which is null for an unknown name, so pass only clips added in
    // SetUp.
    AnimationState& state(const char* name) { return *anim->state(name); }

    test::TestWorld tw;
    Animation* anim = nullptr;
};

TEST_F(MediaAnimation, OnceClipStopsAtItsEndAndGoesBackToTimeZero) {
    ASSERT_TRUE(anim->play("fire"));
    step(4);
    EXPECT_TRUE(anim->is_playing("fire"));
    EXPECT_FLOAT_EQ(state("fire").time, 0.5f);
    EXPECT_FLOAT_EQ(state("fire").normalized_time(), 0.5f);
    step(3);
    EXPECT_TRUE(anim->is_playing());
    EXPECT_FLOAT_EQ(state("fire").normalized_time(), 0.875f);
    // The eighth frame brings the time to exactly 1.0 s. Reaching the length already counts as the
    // end, and time and weight fall back to 0 instead of holding the last pose.
    step(1);
    EXPECT_FALSE(anim->is_playing("fire"));
    EXPECT_FALSE(anim->is_playing());
    EXPECT_FLOAT_EQ(state("fire").time, 0.0f);
    EXPECT_FLOAT_EQ(state("fire").weight, 0.0f);
}

TEST_F(MediaAnimation, LoopClipWrapsAndKeepsPlaying) {
    anim->play("walk");
    step(20);  // 2.5 s of a 2 s clip
    EXPECT_TRUE(anim->is_playing("walk"));
    // The time wraps at the length, 2.5 - 2.0 = 0.5 s, so the normalised time is 0.5 / 2 = 0.25
    // and not 1.25.
    EXPECT_FLOAT_EQ(state("walk").time, 0.5f);
    EXPECT_FLOAT_EQ(state("walk").normalized_time(), 0.25f);
}

TEST_F(MediaAnimation, PlayStartsTheClipAloneAndRepeatedPlayKeepsItRunning) {
    anim->play("walk");
    step(4);
    // Unlike cross_fade, play drops the other clip at once: walk goes from 0.5 s to 0 and fire has
    // full weight before any frame runs.
    anim->play("fire");
    EXPECT_FALSE(anim->is_playing("walk"));
    EXPECT_FLOAT_EQ(state("walk").time, 0.0f);
    EXPECT_FLOAT_EQ(state("fire").weight, 1.0f);
    EXPECT_FLOAT_EQ(state("fire").time, 0.0f);

    // A rifle's state machine calls play on its current clip every frame and waits for its
    // normalised time to pass a mark; that must not hold the clip at its start.
    for (int i = 0; i < 6; ++i) {
        anim->play("fire");
        step(1);
    }
    EXPECT_FLOAT_EQ(state("fire").normalized_time(), 0.75f);

    step(2);  // the clip ends; a new play starts it over
    anim->play("fire");
    EXPECT_TRUE(anim->is_playing("fire"));
    EXPECT_FLOAT_EQ(state("fire").time, 0.0f);
}

TEST_F(MediaAnimation, CrossFadeMovesTheWeightsOverTheFadeTime) {
    anim->play("walk");
    step(2);
    // The 0.5 s fade spans four frames, so each moves the weights by 0.125 / 0.5 = 0.25. The call
    // itself moves none: fire counts as playing while its weight is still 0.
    ASSERT_TRUE(anim->cross_fade("fire", 0.5f));
    EXPECT_TRUE(anim->is_playing("fire"));
    EXPECT_FLOAT_EQ(state("fire").weight, 0.0f);

    struct Expect {
        int frames;
        float fire;
        float walk;
    };
    // Each row steps on from the one before it, and the two weights add up to 1 throughout.
    for (const Expect& e : {Expect{1, 0.25f, 0.75f}, Expect{1, 0.5f, 0.5f}, Expect{1, 0.75f, 0.25f}}) {
        step(e.frames);
        EXPECT_NEAR(state("fire").weight, e.fire, 1e-5f);
        EXPECT_NEAR(state("walk").weight, e.walk, 1e-5f);
        EXPECT_TRUE(anim->is_playing("walk"));
    }
    step(1);
    EXPECT_FLOAT_EQ(state("fire").weight, 1.0f);
    EXPECT_FALSE(anim->is_playing("walk")) << "a clip faded out stops";
    EXPECT_FLOAT_EQ(state("walk").time, 0.0f);
    EXPECT_FLOAT_EQ(state("fire").time, 0.5f) << "the incoming clip runs while it fades in";
}

TEST_F(MediaAnimation, CrossFadeBackToAFadingClipKeepsItsTime) {
    anim->play("walk");
    step(4);
    anim->cross_fade("fire", 0.5f);
    step(2);
    // Two frames into the fade walk has weight 0.5 and has run on from 0.5 s to 0.75 s. Fading
    // back must pick up both values; a restart would put them to 0.
    anim->cross_fade("walk", 0.5f);
    EXPECT_NEAR(state("walk").weight, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(state("walk").time, 0.75f);
    step(4);
    EXPECT_FLOAT_EQ(state("walk").weight, 1.0f);
    EXPECT_FALSE(anim->is_playing("fire"));
}

TEST_F(MediaAnimation, TimeScaleZeroFreezesClipsAndFades) {
    anim->play("walk");
    step(2);
    anim->cross_fade("fire", 0.5f);
    step(1);
    tw.set_time_scale(0.0f);
    step(30);
    // Walk ran three frames before the freeze and fire one, so the fade stands at 0.125 / 0.5 =
    // 0.25. The 30 frames at scale 0 add nothing to any of them.
    EXPECT_FLOAT_EQ(state("walk").time, 0.375f);
    EXPECT_FLOAT_EQ(state("fire").time, 0.125f);
    EXPECT_NEAR(state("fire").weight, 0.25f, 1e-5f);

    tw.set_time_scale(0.5f);
    step(2);  // 0.125 s of game time
    EXPECT_FLOAT_EQ(state("fire").time, 0.25f);
    EXPECT_NEAR(state("fire").weight, 0.5f, 1e-5f);
}

TEST_F(MediaAnimation, SpeedMultipliesGameTime) {
    struct Case {
        float speed;
        float time_after_half_second;
        bool playing;
    };
    // Four frames give 0.5 s of game time. Speed 2 lands exactly on the 1 s end and speed 3 passes
    // it at 1.5 s; both read 0 afterwards, as does speed 0, so only the playing flag tells a held
    // clip from an ended one.
    for (const Case& c : {Case{1.0f, 0.5f, true}, Case{0.5f, 0.25f, true}, Case{0.0f, 0.0f, true},
                          Case{2.0f, 0.0f, false}, Case{3.0f, 0.0f, false}}) {
        // The slower cases leave fire running, and play on a running clip keeps its time, so
        // without this stop the next case would start part way in.
        anim->stop();
        state("fire").speed = c.speed;
        anim->play("fire");
        step(4);
        EXPECT_FLOAT_EQ(state("fire").time, c.time_after_half_second) << "speed " << c.speed;
        EXPECT_EQ(anim->is_playing("fire"), c.playing) << "speed " << c.speed;
    }
    anim->play("walk");
    state("walk").speed = 3.0f;
    step(6);  // 2.25 s of a 2 s loop
    EXPECT_FLOAT_EQ(state("walk").time, 0.25f);
}

TEST_F(MediaAnimation, UnknownClipIsLoggedAndChangesNothing) {
    anim->play("walk");
    step(1);
    EXPECT_FALSE(anim->play("jump"));
    EXPECT_FALSE(anim->cross_fade("jump", 0.3f));
    // One message comes from play and one from cross_fade. The count is taken before state and
    // stop are given the unknown name.
    EXPECT_EQ(tw.log().count("The animation state jump could not be played because it couldn't be found!"), 2);
    EXPECT_TRUE(anim->is_playing("walk"));
    EXPECT_FLOAT_EQ(state("walk").weight, 1.0f);
    EXPECT_EQ(anim->state("jump"), nullptr);
    anim->stop("jump");
    EXPECT_TRUE(anim->is_playing("walk"));
}

TEST_F(MediaAnimation, StopRewindsOneClipOrAll) {
    anim->play("walk");
    step(2);
    anim->stop("fire");
    EXPECT_TRUE(anim->is_playing("walk"));
    anim->stop("walk");
    EXPECT_FALSE(anim->is_playing());
    EXPECT_FLOAT_EQ(state("walk").time, 0.0f);

    // With nothing playing, two fades are begun in the same frame, so the stop without a name
    // meets more than one clip in mid-fade.
    anim->cross_fade("walk", 0.5f);
    anim->cross_fade("die", 0.5f);
    step(1);
    anim->stop();
    EXPECT_FALSE(anim->is_playing());
    step(4);
    EXPECT_FLOAT_EQ(state("die").time, 0.0f);
}

TEST(MediaAnimationLife, DefaultClipPlaysOnEnableAndOnlyEnabledAnimationsAdvance) {
    test::TestWorld tw;
    Object* soldier = nullptr;
    Animation* anim = nullptr;
    tw.build([&](World& w) {
        soldier = &w.create("soldier");
        anim = &soldier->add<Animation>();
        anim->add_clip({"idle", 4.0f, WrapMode::Loop});
        anim->default_clip = "idle";
    });
    Media& media = tw.world().system<Media>();
    EXPECT_TRUE(anim->is_playing("idle"));
    tw.step(2, frame);
    EXPECT_FLOAT_EQ(anim->state("idle")->time, 0.25f);

    // Disabling takes the component out of the list at once, without a step in between, and its
    // clip stops as well.
    anim->set_enabled(false);
    EXPECT_TRUE(media.animations().empty());
    tw.step(2, frame);
    EXPECT_FALSE(anim->is_playing());

    soldier->set_active(false);
    // Enabling the component is not enough while its object is inactive; the default clip waits
    // until both are on.
    anim->set_enabled(true);
    tw.step(2, frame);
    EXPECT_FALSE(anim->is_playing()) << "an inactive object does not animate";

    soldier->set_active(true);
    EXPECT_EQ(media.animations(), std::vector<Animation*>{anim});
    tw.step(1, frame);
    EXPECT_FLOAT_EQ(anim->state("idle")->time, 0.125f) << "re-enabled, the default clip starts over";

    tw.world().destroy(*soldier);
    tw.step(1, frame);
    EXPECT_TRUE(media.animations().empty());
    // Further frames run with the list empty, after its last animation was destroyed.
    tw.step(2, frame);
}

// Records what the clip's time reads in update, in a timed sequence and in late_update.
class ClipWatcher : public Behaviour {
    BC_BEHAVIOUR(ClipWatcher, Behaviour)

public:
    explicit ClipWatcher(Animation& anim) : anim_(anim) {}

    void start() override { start_sequence(play_later()); }
    void update() override { seen.push_back("update " + read()); }
    void late_update() override { seen.push_back("late " + read()); }

    std::vector<std::string> seen;

private:
    Task play_later() {
        // The wait is one frame long, so the sequence resumes in the second frame, after that
        // frame's update.
        co_await wait_seconds{0.125f};
        anim_.play("fire");
        seen.push_back("played " + read());
    }
    // Five characters hold a time below 10 s to three decimals: 0.125000 becomes 0.125. The
    // animation must have a fire clip, since the state is not checked for null.
    std::string read() const { return std::to_string(anim_.state("fire")->time).substr(0, 5); }

    Animation& anim_;
};
BC_MESSAGES(ClipWatcher)

TEST(MediaAnimationOrder, ClipsAdvanceAfterUpdateAndSequencesAndBeforeLateUpdate) {
    test::TestWorld tw;
    ClipWatcher* watcher = nullptr;
    tw.build([&](World& w) {
        Object& o = w.create("rifle");
        Animation& anim = o.add<Animation>();
        anim.add_clip({"fire", 1.0f});
        watcher = &o.add<ClipWatcher>(anim);
    });
    tw.step(2, frame);
    // In the second frame the clip is started by the sequence at 0.000 and reads 0.125 by
    // late_update. A clip started from update or a sequence therefore advances in that same frame.
    const std::vector<std::string> expected{"update 0.000", "late 0.000", "update 0.000", "played 0.000",
                                            "late 0.125"};
    EXPECT_EQ(watcher->seen, expected);
}

}  // namespace
}  // namespace bc
