#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/media/animation_clip.h"
#include "platform/media/animation_state.h"

namespace bc {

// Plays named clips on its object. Media advances the clips in game time once a frame,
// after update and the timed sequences; the front end poses the mesh from each state's
// time and weight.
class Animation : public Behaviour {
    BC_BEHAVIOUR(Animation, Behaviour)

public:
    // Played when the component is enabled, if play_automatically is set.
    std::string default_clip;
    bool play_automatically = true;

    // Adds a clip, or replaces the one of the same name (which stops it).
    void add_clip(AnimationClip clip);
    bool has_clip(std::string_view name) const { return state(name) != nullptr; }
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    // Every clip in the order added; states keep their address while the component lives.
    const std::deque<AnimationState>& states() const { return states_; }

    // Plays the clip alone at full weight. A clip that is not playing starts from time 0; one
    // already playing keeps its time, so calling play every frame does not hold it at 0.
    // Returns false, logging it, for an unknown clip.
    bool play(std::string_view name);
    // Fades the clip in over `fade_seconds` of game time and every other playing clip out;
    // each of those stops when its weight reaches 0.
    bool cross_fade(std::string_view name, float fade_seconds = 0.3f);
    void stop();
    void stop(std::string_view name);
    bool is_playing() const;
    bool is_playing(std::string_view name) const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Media;

    // Moves every playing clip on by `dt` seconds of game time.
    void advance(float dt);
    AnimationState* find_to_play(std::string_view name);

    std::deque<AnimationState> states_;
};
BC_MESSAGES(Animation)

}  // namespace bc
