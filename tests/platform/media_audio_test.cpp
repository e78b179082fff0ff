/*
 * Checks the timing of an AudioSource's main clip and its one-shots, and what an AudioOutput is
 * told of them, without a real sound device. Tests set fields on a source, call play, pause or
 * set_time, step the world in frames of 1/8 s and read the state back. Sound time runs on real
 * time multiplied by pitch, so the time scale leaves it alone. One test hands Media a recording
 * device and compares the calls it gets, in order; others check the list of sources Media keeps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio_output.h"
#include "platform/media/audio_source.h"
#include "platform/media/media.h"
#include "support/test_world.h"

namespace bc {
namespace {

constexpr float frame = 0.125f;

// Gives a clip only a name and a length; the tests that use it need no samples, as sources keep
// time by the length.
std::shared_ptr<const AudioClip> clip(const char* name, float length) {
    return std::make_shared<const AudioClip>(AudioClip{name, length});
}

// A sound device that writes down what it is asked to do.
class RecordingOutput : public AudioOutput {
public:
    void start(const AudioSource&, std::uint64_t voice, const AudioClip& c, float from) override {
        // The start time is cut to four characters, not rounded, so 0.125 is written as 0.12 in
        // the expected calls.
        calls.push_back("start " + std::to_string(voice) + " " + c.name() + " " + std::to_string(from).substr(0, 4));
    }
    void stop(std::uint64_t voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void set_paused(std::uint64_t voice, bool paused) override {
        calls.push_back((paused ? "pause " : "resume ") + std::to_string(voice));
    }

    std::vector<std::string> calls;
};

// A rifle with an audio source that does not start by itself.
class MediaAudio : public ::testing::Test {
protected:
    void SetUp() override {
        tw.build([this](World& w) {
            rifle = &w.create("rifle");
            source = &rifle->add<AudioSource>();
            // Set while the world is still being built, so that no voice starts before the test
            // body does.
            source->play_on_awake = false;
            source->clip = shot;
        });
    }

    void step(int frames) { tw.step(frames, frame); }

    // Sources share ownership of the clips, and the tests compare these pointers to tell which
    // clip a one-shot record holds.
    std::shared_ptr<const AudioClip> shot = clip("shot", 0.5f);
    std::shared_ptr<const AudioClip> bolt = clip("bolt", 0.25f);
    test::TestWorld tw;
    Object* rifle = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(MediaAudio, ClipEndsAfterLengthOverPitchInRealTimeWhateverTheTimeScale) {
    struct Case {
        float pitch;
        float time_scale;
        int frames_to_end;  // of 1/8 s real time, for a 0.5 s clip
    };
    // The frame count is 0.5 s / pitch / 0.125 s: 4 at pitch 1, 8 at pitch 0.5 and 2 at pitch 2.
    // Scales 0 and 0.1 change none of them.
    for (const Case& c : {Case{1.0f, 1.0f, 4}, Case{0.5f, 0.0f, 8}, Case{2.0f, 0.1f, 2}, Case{0.5f, 0.1f, 8}}) {
        tw.set_time_scale(c.time_scale);
        source->pitch = c.pitch;
        source->play();
        step(c.frames_to_end - 1);
        EXPECT_TRUE(source->is_playing()) << "pitch " << c.pitch << " scale " << c.time_scale;
        // The time is a position in the clip, not the real time elapsed: seven frames at pitch 0.5
        // give 0.4375 s.
        EXPECT_FLOAT_EQ(source->time(), (c.frames_to_end - 1) * frame * c.pitch);
        step(1);
        EXPECT_FALSE(source->is_playing()) << "pitch " << c.pitch << " scale " << c.time_scale;
        EXPECT_FLOAT_EQ(source->time(), 0.0f);
    }
}

TEST_F(MediaAudio, LoopingClipWrapsUntilStopped) {
    source->loop = true;
    source->play();
    step(10);  // 1.25 s of a 0.5 s clip
    EXPECT_TRUE(source->is_playing());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->stop();
    EXPECT_FALSE(source->is_playing());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(MediaAudio, OneShotsOverlapAreRecordedAndLeaveIsPlayingToTheMainClip) {
    source->volume = 0.8f;
    // Pitch stretches one-shots too: the shot lasts 1 s, or eight frames, and the bolt 0.5 s, or
    // four.
    source->pitch = 0.5f;
    source->play_one_shot(shot, 0.3f);
    step(2);
    source->play_one_shot(bolt, 1.0f);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->one_shots_sounding(), 2u);

    const auto& started = source->one_shots_started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].clip, shot);
    // The record holds the scale passed in, 0.3, without the source's own volume of 0.8 multiplied
    // into it.
    EXPECT_FLOAT_EQ(started[0].volume_scale, 0.3f);
    EXPECT_FLOAT_EQ(started[0].pitch, 0.5f);
    EXPECT_EQ(started[1].clip, bolt);
    EXPECT_FLOAT_EQ(started[1].volume_scale, 1.0f);
    EXPECT_NEAR(started[1].started_at - started[0].started_at, 0.25, 1e-9);

    // The bolt started two frames after the shot, so when it ends the shot has sounded for six of
    // its eight frames.
    step(4);  // the bolt ends after 0.25 s / 0.5
    EXPECT_EQ(source->one_shots_sounding(), 1u);
    step(2);  // the shot after 0.5 s / 0.5
    EXPECT_EQ(source->one_shots_sounding(), 0u);
    // Ended one-shots leave the sounding count but stay in the record.
    EXPECT_EQ(source->one_shots_started().size(), 2u);

    source->play();
    source->play_one_shot(bolt);
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(source->one_shots_sounding(), 1u);
}

TEST_F(MediaAudio, OneShotRecordKeepsOnlyTheLatest) {
    // The volume scale serves as a serial number. With six more shots than the record holds,
    // numbers 0 to 5 drop out and number 6 is at the front.
    for (std::size_t i = 0; i < AudioSource::one_shot_record_size + 6; ++i) {
        source->play_one_shot(shot, static_cast<float>(i));
    }
    const auto& started = source->one_shots_started();
    ASSERT_EQ(started.size(), AudioSource::one_shot_record_size);
    EXPECT_FLOAT_EQ(started.front().volume_scale, 6.0f);
    EXPECT_FLOAT_EQ(started.back().volume_scale, AudioSource::one_shot_record_size + 5.0f);
}

TEST_F(MediaAudio, SeekingAStoppedSourceSetsWherePlayStarts) {
    source->set_time(0.25f);
    source->play();
    step(1);
    EXPECT_FLOAT_EQ(source->time(), 0.375f);
    source->set_time(9.0f);
    // The seek lands on the clip's length of 0.5 s, yet the source goes on playing until the next
    // step ends it.
    EXPECT_FLOAT_EQ(source->time(), 0.5f) << "kept within the clip";
    step(1);
    EXPECT_FALSE(source->is_playing());
    source->play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f) << "a clip that ended starts from its beginning";
}

TEST_F(MediaAudio, PauseHoldsTheTimeAndTheListenerPauseHoldsEverySound) {
    source->play();
    step(1);
    source->pause();
    EXPECT_FALSE(source->is_playing());
    EXPECT_TRUE(source->is_paused());
    // Ten frames are 1.25 s, more than the whole clip, so a pause that let time run would have
    // ended it.
    step(10);
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    source->unpause();
    step(1);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);

    Media& media = tw.world().system<Media>();
    media.listener_paused = true;
    // A one-shot begun while the listener is paused is accepted and counts as sounding, but its
    // time does not move.
    source->play_one_shot(bolt);
    step(10);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    EXPECT_EQ(source->one_shots_sounding(), 1u);
    media.listener_paused = false;
    // Both sounds need just these two frames: the bolt is 0.25 s long and the main clip has 0.25 s
    // of its 0.5 s left.
    step(2);
    EXPECT_EQ(source->one_shots_sounding(), 0u);
    EXPECT_FALSE(source->is_playing());
}

TEST_F(MediaAudio, TakingTheClipAwayStopsItAndADisabledSourceDoesNotPlay) {
    source->play();
    step(1);
    // Playback does not depend on the source keeping its clip; the next step finds it gone and
    // stops.
    source->clip.reset();
    source->loop = false;
    step(1);
    EXPECT_FALSE(source->is_playing());
    source->play();
    EXPECT_FALSE(source->is_playing());

    source->clip = shot;
    source->set_enabled(false);
    source->play();
    source->play_one_shot(bolt);
    EXPECT_FALSE(source->is_playing());
    EXPECT_TRUE(source->one_shots_started().empty());
    // The refused play and play_one_shot log once each. The earlier play without a clip did
    // nothing and logged nothing.
    EXPECT_EQ(tw.log().count("Can not play a disabled audio source"), 2);
}

TEST_F(MediaAudio, TheDeviceIsToldOfEveryVoiceStartedAndStopped) {
    RecordingOutput device;
    tw.world().system<Media>().set_audio_output(&device);
    source->play();
    source->play_one_shot(bolt);
    step(2);  // the bolt ends
    source->pause();
    // Seeking a paused source replaces its voice: voice 1 stops and voice 3 starts at the new time
    // and is paused straight away. Voice numbers go on counting up and are not used again.
    source->set_time(0.125f);
    source->unpause();
    source->play_one_shot(bolt);
    // Deactivating the object stops the main voice and then the one-shot at once, with no step
    // needed.
    rifle->set_active(false);
    const std::vector<std::string> expected{"start 1 shot 0.00", "start 2 bolt 0.00", "stop 2",
                                            "pause 1",           "stop 1",            "start 3 shot 0.12",
                                            "pause 3",           "resume 3",          "start 4 bolt 0.00",
                                            "stop 3",            "stop 4"};
    EXPECT_EQ(device.calls, expected);
    // The device is a local and dies before the fixture's world, so Media must let go of its
    // pointer first.
    tw.world().system<Media>().set_audio_output(nullptr);
}

TEST(MediaAudioLife, PlayOnAwakeStartsTheClipWhenEnabled) {
    test::TestWorld tw;
    auto music = clip("music", 30.0f);
    AudioSource* on = nullptr;
    AudioSource* off = nullptr;
    tw.build([&](World& w) {
        on = &w.create("radio").add<AudioSource>();
        on->clip = music;
        on->loop = true;
        off = &w.create("quiet").add<AudioSource>();
        off->clip = music;
        off->play_on_awake = false;
    });
    EXPECT_TRUE(on->is_playing());
    EXPECT_FALSE(off->is_playing());
    // The list holds every enabled source, whether it is playing or not.
    EXPECT_EQ(tw.world().system<Media>().audio_sources().size(), 2u);

    tw.world().destroy(on->object());
    tw.step(1, frame);
    EXPECT_EQ(tw.world().system<Media>().audio_sources(), std::vector<AudioSource*>{off});
}

TEST(MediaAudioClip, LengthComesFromTheSamples) {
    // 22050 samples at 44100 per second last 0.5 s.
    const AudioClip c = AudioClip::from_samples("tick", std::vector<float>(22050, 0.0f), 44100);
    EXPECT_FLOAT_EQ(c.length(), 0.5f);
    EXPECT_EQ(c.samples().size(), 22050u);
    // A sample rate of 0 gives length 0, not the result of a division by zero.
    EXPECT_FLOAT_EQ(AudioClip::from_samples("broken", {0.1f, 0.2f}, 0).length(), 0.0f);
}

}  // namespace
}  // namespace bc
