/*
 * Runs the time and blend weight of one clip. Each advance moves the time first and the weight
 * only if the clip is still playing, so a clip that ends in this step keeps the zero weight stop()
 * gave it.
 */
#include "platform/media/animation_state.h"

#include <cmath>

#include "platform/engine/math.h"

namespace bc {

float AnimationState::normalized_time() const { return clip_.length > 0.0f ? time / clip_.length : 0.0f; }

void AnimationState::play() {
    if (!playing_) time = 0.0f;
    playing_ = true;
    fading_ = false;
    weight = 1.0f;
}

void AnimationState::fade_to(float target, float seconds) {
    if (!playing_) {
        time = 0.0f;
        weight = 0.0f;
        playing_ = true;
    }
    fading_ = true;
    fade_target_ = target;
    // The rate starts from the current weight, so an interrupted fade still takes the full time:
    // from 0.25 to 1 in 0.5 seconds is 1.5 per second.
    fade_rate_ = std::abs(target - weight) / seconds;
}

void AnimationState::stop() {
    playing_ = false;
    fading_ = false;
    time = 0.0f;
    weight = 0.0f;
}

void AnimationState::advance(float dt) {
    if (!playing_) return;
    advance_time(dt);
    if (playing_) advance_weight(dt);
}

void AnimationState::advance_time(float dt) {
    const float step = dt * speed;
    if (step == 0.0f) return;  // frozen game time must not end even a clip of no length
    time += step;
    const float length = clip_.length;
    if (clip_.wrap == WrapMode::Loop) {
        if (length <= 0.0f) {
            time = 0.0f;
        } else if (time >= length || time < 0.0f) {
            time = std::fmod(time, length);
            // fmod keeps the sign of the time: with length 2, -0.5 stays -0.5 and becomes 1.5
            // here.
            if (time < 0.0f) time += length;
        }
    } else if (time >= length || time < 0.0f) {
        // Running backwards past 0 ends the clip too.
        stop();
    }
}

void AnimationState::advance_weight(float dt) {
    if (!fading_) return;
    weight = math::move_towards(weight, fade_target_, fade_rate_ * dt);
    if (weight != fade_target_) return;
    fading_ = false;
    if (fade_target_ <= 0.0f) stop();
}

}  // namespace bc
