#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/media/audio_clip.h"

namespace bc {

class AudioOutput;

// Plays a main clip and any number of overlapping one-shots. Sounds run in real time times
// the pitch, so a time scale of 0 does not freeze them; slow motion lowers the pitch instead.
class AudioSource : public Behaviour {
    BC_BEHAVIOUR(AudioSource, Behaviour)

public:
    // A one-shot as it was started, kept for tests and tools.
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volume_scale = 1.0f;
        float pitch = 1.0f;  // the source's pitch when it started
        double started_at = 0.0;  // real clock
    };
    // How many of the latest one-shots one_shots_started() keeps.
    static constexpr std::size_t one_shot_record_size = 64;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;  // sounds go on silently, keeping their time
    bool play_on_awake = true;

    // Plays the main clip from its start, or from the time set while it was stopped; a clip
    // already playing or paused starts over. Nothing without a clip.
    void play();
    void stop();  // the main clip and every one-shot
    void pause();
    void unpause();
    // The main clip is playing and not paused; one-shots do not count.
    bool is_playing() const { return playing_ && !paused_; }
    bool is_paused() const { return playing_ && paused_; }
    float time() const { return time_; }
    // Seeks the main clip, kept within its length.
    void set_time(float seconds);

    // Starts `one_shot` over whatever plays, at volume × volume_scale.
    void play_one_shot(std::shared_ptr<const AudioClip> one_shot, float volume_scale = 1.0f);
    std::size_t one_shots_sounding() const { return voices_.size(); }
    // The latest one-shots started, oldest first.
    const std::deque<OneShot>& one_shots_started() const { return started_; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Media;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::uint64_t id;
        float time = 0.0f;
    };

    // Moves every sound on by `real_dt` seconds of real time.
    void advance(float real_dt);
    void advance_main(float step);
    bool can_play() const;
    AudioOutput* output() const;
    std::uint64_t next_voice() const;
    void start_main(float from_seconds);
    void end_main();
    void stop_one_shots();

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    std::uint64_t main_voice_ = 0;
    std::vector<Voice> voices_;
    std::deque<OneShot> started_;
};
BC_MESSAGES(AudioSource)

}  // namespace bc
