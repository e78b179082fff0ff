/*
 * Sends cues by name to the voice-cue player and checks which clips its audio source starts, at
 * what volume and when. VoiceCues works on a bare object with made-up clips of known length, so
 * waits can be counted in seconds; MissionVoice uses the shipped scene and clips. Cues differ in
 * what they do on a busy source: some start at once, some wait in a queue with room for one line,
 * and some are dropped. GameManager1::isSoundMute is static and silences them all, so it is reset
 * around the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/interactive_sound_player.h"
#include "content/game_content.h"
#include "content/sound_synth.h"
#include "content/voice_clips.h"
#include "core/game_data.h"
#include "menus/GameManager1.h"
#include "platform/media/wav_file.h"
#include "mission_fixture.h"
#include "support/test_world.h"

namespace bc {
namespace {

using Clip = interactive_sound_player::Clip;

// Made from a name and a length only. The shared pointer is the type the player's fields hold, so
// equality between clips means the same object.
Clip clip(const std::string& name, float seconds) { return std::make_shared<const AudioClip>(AudioClip{name, seconds}); }

// A voice-cue player on a silent source, every clip named after its field; lists hold
// "<list>_0" .. "<list>_2". Spoken lines last a second, effects less.
class VoiceCues : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager1::isSoundMute = false;
        t.build([this](World& w) {
            Object& o = w.create("voice");
            source = &o.add<AudioSource>();
            // Keeps the source silent until the first cue, which the queue tests count on.
            source->play_on_awake = false;
            // Added after the source, so that one is already there whenever the player looks for
            // it on its object.
            cues = &o.add<interactive_sound_player>();
            fill(*cues);
        });
    }
    // Runs even when an assertion ends a test early, so a muted test cannot silence later ones.
    void TearDown() override { GameManager1::isSoundMute = false; }

    static void fill(interactive_sound_player& p) {
        const std::pair<Clip*, const char*> singles[] = {
            {&p.complete_sound, "complete_sound"}, {&p.bullet_hit_sound, "bullet_hit_sound"}, {&p.click, "click"},
            {&p.dont_waste_bullet, "dont_waste_bullet"}, {&p.golden_bullet, "golden_bullet"},
            {&p.head_shot, "head_shot"}, {&p.looser, "looser"}, {&p.open_fire, "open_fire"},
            {&p.random_military_sound, "random_military_sound"}, {&p.request_air_support, "request_air_support"},
            {&p.shoot_for_head, "shoot_for_head"}, {&p.try_again, "try_again"}, {&p.try_some_time, "try_some_time"},
            {&p.under_heavy_fire, "under_heavy_fire"}, {&p.you_are_notgood, "you_are_notgood"},
            {&p.you_not_forjob, "you_not_forjob"}, {&p.you_are_spotted, "you_are_spotted"},
            {&p.tick_final_click, "tick_final_click"},
        };
        for (const auto& [field, name] : singles) *field = clip(name, 1.0f);
        // Has to follow the loop, which gives every single clip one second. The short effect lets
        // a test wait past its end quickly.
        p.bullet_hit_sound = clip("bullet_hit_sound", 0.5f);
        for (auto [list, name] : {std::pair{&p.mans_left, "mans_left"}, std::pair{&p.kill_them_all, "kill_them_all"},
                                  std::pair{&p.mission_accom, "mission_accom"},
                                  std::pair{&p.generic_mission_fail, "generic_mission_fail"}}) {
            // List entries last 2 s, longer than any single line, which makes them useful for
            // keeping the source busy.
            for (int i = 0; i < 3; ++i) list->push_back(clip(std::string(name) + "_" + std::to_string(i), 2.0f));
        }
    }

    // Most cues take no argument; play_mans_left is given the index of the entry to play.
    void send(const std::string& cue, const Value& arg = {}) { t.world().send_message(cues->object(), Msg(cue), arg); }
    // What was started, as "clip@volume".
    std::vector<std::string> played() const {
        // The source's list grows during a test, so callers compare from a remembered size or look
        // at the last entry.
        std::vector<std::string> out;
        for (const auto& shot : source->one_shots_started()) {
            // Cuts the text after one decimal without rounding: 0.3 prints as 0.300000 and becomes
            // "0.3".
            std::string volume = std::to_string(shot.volume_scale).substr(0, 3);
            out.push_back(shot.clip->name() + "@" + volume);
        }
        return out;
    }

    test::TestWorld t;
    AudioSource* source = nullptr;
    interactive_sound_player* cues = nullptr;
};

using Played = std::vector<std::string>;

TEST_F(VoiceCues, TagsItsObjectAndTakesItsSource) {
    // The fixture sets no tag, so the player must have put it on its own object.
    EXPECT_EQ(t.world().find_with_tag("interactive_sound"), &cues->object());
    EXPECT_EQ(cues->audio_player.get(), source);
}

TEST_F(VoiceCues, EveryCuePlaysItsClipAtItsVolumeOnASilentSource) {
    // For a cue that picks from a list the draw is the index itself: 2 gives mission_accom_2, 1
    // gives kill_them_all_1. play_under_heavyfire is the one row that starts two clips, at
    // different volumes.
    const struct {
        const char* cue;
        double draw;  // fed to the random generator for the cues with variants
        Played expected;
    } cases[] = {
        {"mission_complete", 0, {"complete_sound@1.0"}},
        {"play_hit_sound", 0, {"bullet_hit_sound@1.0"}},
        {"click_sound", 0, {"click@1.0"}},
        {"play_tick_at_final", 0, {"tick_final_click@1.0"}},
        {"play_looser", 0, {"looser@1.0"}},
        {"play_mission_accomplished", 2, {"mission_accom_2@0.3"}},
        {"play_generic_mission_fail", 0, {"generic_mission_fail_0@0.3"}},
        {"play_kill_them_all", 1, {"kill_them_all_1@0.3"}},
        {"play_random_military_sound", 0, {"random_military_sound@1.0"}},
        {"play_request_air_support", 0, {"request_air_support@1.0"}},
        {"play_dont_waste_bullet", 0, {"dont_waste_bullet@0.3"}},
        {"play_golden_shot", 0, {"golden_bullet@0.3"}},
        {"play_you_spotted", 0, {"you_are_spotted@0.3"}},
        {"play_open_fire", 0, {"open_fire@0.3"}},
        {"play_youare_notforjob", 0, {"you_not_forjob@0.3"}},
        {"play_youare_notgood", 0, {"you_are_notgood@0.3"}},
        {"play_head_shot", 0, {"head_shot@0.3"}},
        {"play_shoot_for_head", 0, {"shoot_for_head@0.3"}},
        {"play_try_again", 0, {"try_again@0.3"}},
        {"try_some_othertime", 0, {"try_some_time@0.3"}},
        {"play_under_heavyfire", 0, {"you_not_forjob@0.3", "under_heavy_fire@1.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cue);
        // Each cue has to meet a silent source, or those that wait or need silence would not start
        // at once.
        source->stop();
        t.step();
        const std::size_t before = source->one_shots_started().size();
        t.world().random().seed(1);  // drops what an earlier cue left unread
        // Fed after the seed, which would otherwise drop this value too.
        t.world().random().feed({c.draw});
        send(c.cue);
        const Played all = played();
        // Only what was started since before is compared; earlier rows stay in the list.
        EXPECT_EQ(Played(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.expected);
        EXPECT_FALSE(cues->is_queued);
    }
}

TEST_F(VoiceCues, MutedNothingPlaysAndNothingIsQueued) {
    const char* every_cue[] = {"mission_complete", "play_hit_sound", "click_sound", "play_tick_at_final",
                               "play_looser", "play_mission_accomplished", "play_generic_mission_fail",
                               "play_kill_them_all", "play_random_military_sound", "play_request_air_support",
                               "play_dont_waste_bullet", "play_golden_shot", "play_you_spotted", "play_open_fire",
                               "play_youare_notforjob", "play_youare_notgood", "play_head_shot",
                               "play_shoot_for_head", "play_try_again", "try_some_othertime",
                               "play_under_heavyfire"};
    send("play_you_spotted");  // the source is busy, so a queue cue would wait if it could
    GameManager1::isSoundMute = true;
    for (const char* cue : every_cue) send(cue);
    // Index 5 is outside the three entries and would be logged as a problem if the sound were on.
    send("play_mans_left", 5);  // not even the complaint about the list
    // Longer than any clip in the fixture, so a line waiting in the queue would have come out by
    // now.
    t.step_seconds(5.0f);
    // The one entry is the line started before the mute.
    EXPECT_EQ(played(), Played{"you_are_spotted@0.3"});
    EXPECT_FALSE(cues->is_queued);
    EXPECT_FALSE(t.logged("check mans left array!"));
}

TEST_F(VoiceCues, AQueuedLineWaitsOneLengthOfTheLastQueuedLineAndASecondPlaysAtOnce) {
    // Half a second instead of the usual one, so the wait below can only come from this clip's
    // length.
    cues->you_are_spotted = clip("you_are_spotted", 0.5f);
    send("play_you_spotted");  // silent: at once, and the queue's last line
    t.step_seconds(0.6f);
    // Starts at 0.6 s and runs until 2.6 s, well past the moment the waiting line is due.
    send("play_mission_accomplished");  // a long line that does not go through the queue
    t.step_seconds(0.1f);
    send("play_open_fire");  // busy: waits 0.5 s, the spotted line's length, not what is left of this one
    send("play_head_shot");  // one is waiting already: over whatever plays, at once
    EXPECT_TRUE(cues->is_queued);
    ASSERT_EQ(played().size(), 3u);
    EXPECT_EQ(played().back(), "head_shot@0.3");
    // open_fire was queued at 0.7 s and is due at 1.2 s. This step ends at 1.15 s with nothing
    // new, the next at 1.25 s with the line started.
    t.step_seconds(0.45f);
    EXPECT_EQ(played().size(), 3u);
    t.step_seconds(0.1f);
    EXPECT_EQ(played().back(), "open_fire@0.3");
    EXPECT_FALSE(cues->is_queued);
    // The line that waited is now the queue's last one, whose length the next waiting line would
    // go by.
    EXPECT_EQ(cues->current_clip, cues->open_fire);
}

TEST_F(VoiceCues, WithNoQueuedLineYetALineWaitsUntilTheSourceFallsSilent) {
    send("play_kill_them_all");  // 2 s, not through the queue
    send("play_you_spotted");
    // No line has gone through the queue before, so there is no length to wait by and the end of
    // the 2 s clip decides: silent at 1.9 s, started by 2.1 s.
    t.step_seconds(1.9f);
    EXPECT_EQ(played().size(), 1u);
    t.step_seconds(0.2f);
    EXPECT_EQ(played().back(), "you_are_spotted@0.3");
    EXPECT_EQ(cues->current_clip, cues->you_are_spotted);
}

TEST_F(VoiceCues, LinesThatNeedSilenceAreDroppedWhileAnythingPlays) {
    for (const char* cue : {"play_dont_waste_bullet", "play_golden_shot"}) {
        SCOPED_TRACE(cue);
        // Ends what the previous cue left playing.
        source->stop();
        send("play_hit_sound");
        send(cue);
        // The effect lasts 0.5 s, so a line that had only been put off would have started within
        // this second.
        t.step_seconds(1.0f);
        EXPECT_EQ(played().back(), "bullet_hit_sound@1.0") << "dropped, not queued";
        EXPECT_FALSE(cues->is_queued);
    }
}

TEST_F(VoiceCues, MansLeftPlaysTheEntryItIsGivenOrComplains) {
    // Makes index 1 valid but without a clip. With 3 just past the end and -1 below the start,
    // each kind of bad index is covered.
    cues->mans_left[1] = nullptr;
    const struct {
        int n;
        const char* played;  // nullptr: the complaint
    } cases[] = {{2, "mans_left_2@0.3"}, {0, "mans_left_0@0.3"}, {1, nullptr}, {3, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Otherwise the complaint of an earlier row would satisfy a later one.
        t.world().log().clear();
        const std::size_t before = played().size();
        send("play_mans_left", c.n);
        if (c.played) {
            // No time passes between rows, so mans_left_0 starts while the 2 s mans_left_2 is
            // still playing: this cue does not wait.
            EXPECT_EQ(played().back(), c.played);
        } else {
            EXPECT_EQ(played().size(), before);
            EXPECT_TRUE(t.logged("check mans left array! there is a problem"));
        }
    }
}

// The real mission scene: the shipped clips load, and its senders reach the player.
class MissionVoice : public mission_test::ShippedLevelOne {
protected:
    // Needs the mission scene to be loaded. The player is found by the tag it gives itself.
    interactive_sound_player& cues() {
        Object* o = t.world().find_with_tag("interactive_sound");
        return *o->get<interactive_sound_player>();
    }
};

TEST_F(MissionVoice, ShippedClipsAreAllThereAndTheStartCuePlays) {
    interactive_sound_player& p = cues();
    // Effects are the shared synthesised clips, compared by pointer; the spoken lines below come
    // from recordings at half the sample rate.
    EXPECT_EQ(p.bullet_hit_sound, game_sound(GameSound::board_hit));
    EXPECT_EQ(p.click, game_sound(GameSound::click));
    EXPECT_EQ(p.tick_final_click, game_sound(GameSound::tick));
    std::vector<Clip> spoken{p.complete_sound, p.dont_waste_bullet, p.golden_bullet, p.head_shot, p.looser,
                             p.open_fire, p.random_military_sound, p.request_air_support, p.shoot_for_head,
                             p.try_again, p.try_some_time, p.under_heavy_fire, p.you_are_notgood, p.you_not_forjob,
                             p.you_are_spotted};
    for (const auto* list : {&p.mans_left, &p.kill_them_all, &p.mission_accom, &p.generic_mission_fail}) {
        EXPECT_EQ(list->size(), 3u);
        spoken.insert(spoken.end(), list->begin(), list->end());
    }
    for (const Clip& c : spoken) {
        // Stops at a missing clip before the checks below use the pointer.
        ASSERT_TRUE(c);
        EXPECT_GT(c->length(), 0.3f) << c->name();
        EXPECT_LT(c->length(), 4.0f) << c->name();
        EXPECT_EQ(c->sample_rate(), 22050) << c->name();
        // Reading samples() anywhere above would turn this true, so the loop keeps to name, length
        // and rate.
        EXPECT_FALSE(c->synthesised()) << c->name() << ": a headless run reads no samples";
    }
    EXPECT_FALSE(t.logged("stays silent"));
    // Level 1 always opens with one of the "kill them all" lines.
    const auto& started = p.audio_player->one_shots_started();
    ASSERT_EQ(started.size(), 1u);
    // rfind with position 0 matches only at the start of the name. The variant is drawn at random,
    // so just the prefix is checked.
    EXPECT_EQ(started.front().clip->name().rfind("kill_them_all_", 0), 0u);
}

TEST_F(MissionVoice, ALostMissionIsAnnouncedOverTheStartLine) {
    ASSERT_TRUE(t.press("tap_to_start"));
    t.step();
    // Sent to the in-game GUI, not to the player, so the cue has to travel through the mission's
    // own objects.
    t.world().send_message(*t.world().find_with_tag("ingamegui"), "game_lost_called"_msg);
    const auto& started = cues().audio_player->one_shots_started();
    // The start line and the announcement. Hardly any time has passed, so the second did not wait
    // for the first to finish.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started.back().clip->name().rfind("generic_mission_fail_", 0), 0u);
    EXPECT_FLOAT_EQ(started.back().volume_scale, 0.3f);
}

TEST(VoiceClips, AShippedLineIsSpeechReadOnlyWhenFirstPlayed) {
    const AudioClip line = load_wav_clip("you_are_spotted", default_voice_dir() / "you_are_spotted.wav");
    EXPECT_FALSE(line.synthesised()) << "a headless run reads no samples";
    // The first call reads the file; until then only the length and rate are known.
    const std::vector<float>& samples = line.samples();
    EXPECT_EQ(line.sample_rate(), 22050);
    // Rounded rather than cut off, because the float product may land just below the whole number.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(line.length() * 22050.0f)));
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.5f) << "normalised speech, not silence";
}

TEST(SoundSwitch, TheMissionReadsTheStoredSwitchWhenItLoads) {
    // Only the exact text "yes" mutes. The comparison minds case, so "YES" leaves the sound on, as
    // does a missing key.
    const struct {
        const char* audio;  // nullptr: absent
        bool muted;
    } cases[] = {{"yes", true}, {"no", false}, {nullptr, false}, {"YES", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.audio ? c.audio : "(absent)");
        mission_test::reset_mission_statics(1);
        // Set to the opposite of the expected value, so the mission has to write the flag in both
        // directions.
        GameManager1::isSoundMute = !c.muted;
        test::TestWorld t;
        // Stored before the scene loads, since that is when the switch is read.
        if (c.audio) t.store().set_string("Audio", c.audio);
        register_game_content(t.world(), load_level_data(default_level_file()));
        game_data::Instance(t.world()).set_gameMode(0);
        t.world().load_scene_now("1");
        t.step(2);
        EXPECT_EQ(GameManager1::isSoundMute, c.muted);
        const auto* p = t.world().find_with_tag("interactive_sound")->get<interactive_sound_player>();
        // The start cue is missing exactly when the sound is muted, which shows that the flag was
        // set before the cue was sent.
        EXPECT_EQ(p->audio_player->one_shots_started().empty(), c.muted) << "the start cue";
    }
    // This test has no fixture to restore the static for those that follow.
    GameManager1::isSoundMute = false;
}

}  // namespace
}  // namespace bc
