/*
 * Keeps the clips of a component as a list of states and decides which of them run. The calls that
 * name a clip find its state by one linear search, and play and cross_fade go through
 * find_to_play, which logs an unknown name. Enabling registers the component with Media before the
 * default clip starts; disabling stops every clip and takes it out again.
 */
#include "platform/media/animation.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/media/media.h"

namespace bc {

namespace {

template <class States>
auto* find_state(States& states, std::string_view name) {
    auto it = std::find_if(states.begin(), states.end(), [&](const AnimationState& s) { return s.name() == name; });
    return it == states.end() ? nullptr : &*it;
}

}  // namespace

void Animation::add_clip(AnimationClip clip) {
    // Replacing in place keeps the state's address and its position in the order, but its time,
    // speed and weight go back to their defaults.
    if (AnimationState* existing = state(clip.name)) {
        *existing = AnimationState(std::move(clip));
        return;
    }
    // A deque does not move its elements when it grows at the end, so pointers from state() stay
    // valid.
    states_.emplace_back(std::move(clip));
}

AnimationState* Animation::state(std::string_view name) { return find_state(states_, name); }

const AnimationState* Animation::state(std::string_view name) const { return find_state(states_, name); }

AnimationState* Animation::find_to_play(std::string_view name) {
    AnimationState* found = state(name);
    if (!found) {
        world().log().write("The animation state " + std::string(name) +
                            " could not be played because it couldn't be found!");
    }
    return found;
}

bool Animation::play(std::string_view name) {
    AnimationState* target = find_to_play(name);
    // Leaving before the loop means an unknown name does not interrupt what is playing.
    if (!target) return false;
    for (AnimationState& s : states_) {
        if (&s != target) s.stop();
    }
    target->play();
    return true;
}

bool Animation::cross_fade(std::string_view name, float fade_seconds) {
    // A fade of no length would divide by zero in fade_to, so it becomes an immediate switch.
    if (fade_seconds <= 0.0f) return play(name);
    AnimationState* target = find_to_play(name);
    if (!target) return false;
    for (AnimationState& s : states_) {
        // Only playing states are faded, because fade_to starts a stopped one from time 0.
        if (&s != target && s.is_playing()) s.fade_to(0.0f, fade_seconds);
    }
    target->fade_to(1.0f, fade_seconds);
    return true;
}

void Animation::stop() {
    for (AnimationState& s : states_) s.stop();
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) s->stop();
}

bool Animation::is_playing() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.is_playing(); });
}

bool Animation::is_playing(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->is_playing();
}

void Animation::advance(float dt) {
    for (AnimationState& s : states_) s.advance(dt);
}

void Animation::on_enable() {
    world().system<Media>().add(*this);
    if (play_automatically && !default_clip.empty()) play(default_clip);
}

void Animation::on_disable() {
    // A deactivated object comes back with its clips at rest, as it was built.
    stop();
    world().system<Media>().remove(*this);
}

void Animation::on_destroy() { world().system<Media>().remove(*this); }

}  // namespace bc
