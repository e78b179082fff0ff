#pragma once

#include <string>
#include <utility>

#include "platform/media/animation_clip.h"

namespace bc {

// One clip of an Animation while it runs: its time, speed and blend weight. Time and speed
// may be set by game code; playing, stopping and fading go through the Animation.
class AnimationState {
public:
    explicit AnimationState(AnimationClip clip) : clip_(std::move(clip)) {}

    const AnimationClip& clip() const { return clip_; }
    const std::string& name() const { return clip_.name; }
    float length() const { return clip_.length; }
    bool is_playing() const { return playing_; }

    // time / length; 0 for a clip of no length.
    float normalized_time() const;
    void set_normalized_time(float t) { time = t * clip_.length; }

    float time = 0.0f;    // seconds into the clip
    float speed = 1.0f;   // multiplies game time; negative plays backwards
    float weight = 0.0f;  // share of the pose the front end takes from this clip

private:
    friend class Animation;

    // Starts playing at full weight, keeping the time if it already plays.
    void play();
    // Starts playing if it does not, then moves the weight to `target` over `seconds`;
    // reaching 0 stops the clip.
    void fade_to(float target, float seconds);
    // Not playing, time and weight back to 0.
    void stop();
    // Moves time and weight by `dt` seconds of game time.
    void advance(float dt);
    void advance_weight(float dt);
    void advance_time(float dt);

    AnimationClip clip_;
    bool playing_ = false;
    bool fading_ = false;
    float fade_target_ = 0.0f;
    float fade_rate_ = 0.0f;  // weight per second
};

}  // namespace bc
