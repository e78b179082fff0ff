/*
 * Carries a component's enabled state, timed sequences and delayed messages, largely by forwarding
 * to the world reached through its object. The object pointer starts null, so transform(), world()
 * and the calls built on them need the behaviour attached first, while set_enabled and
 * is_active_and_enabled check for that themselves.
 */
#include "platform/engine/behaviour.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace bc {

Behaviour::Behaviour() : cell_(std::make_shared<Behaviour*>(this)) {}

// Handles share the cell, so nulling it empties them even though the cell may outlive the
// behaviour.
Behaviour::~Behaviour() {
    *cell_ = nullptr;
    // Frames of sequences still owned here must not outlive the behaviour they belong to.
    for (auto& s : sequences_) {
        s->stopped = true;
        s->owner = nullptr;
        // A sequence in the middle of running keeps its frames, since destroying them would pull
        // away the code being executed.
        if (!s->running) s->destroy_frames();
    }
}

const MessageTable& Behaviour::message_table() {
    static const MessageTable table;
    return table;
}

Transform& Behaviour::transform() const { return object_->transform(); }

World& Behaviour::world() const { return object_->world(); }

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Until awake, or on an inactive object, only the flag changes and the world is not told.
    if (!object_ || !awoken_ || !object_->active_in_hierarchy() || removed_) return;
    if (enabled) {
        world().enable_behaviour(*this);
    } else {
        world().disable_behaviour(*this);
    }
}

bool Behaviour::is_active_and_enabled() const {
    return enabled_ && !removed_ && object_ && object_->active_in_hierarchy();
}

std::shared_ptr<SequenceControl> Behaviour::start_sequence(Task task) { return world().start_sequence(*this, std::move(task)); }

void Behaviour::stop_sequence(const std::shared_ptr<SequenceControl>& sequence) {
    if (!sequence || sequence->owner != this) return;
    sequence->stopped = true;
    if (sequence->running) return;  // the driver finishes it when it next suspends
    sequence->destroy_frames();
    forget_sequence(sequence.get());
}

void Behaviour::stop_all_sequences() {
    // Iterates over a copy because stop_sequence can erase from sequences_ through
    // forget_sequence.
    auto running = sequences_;
    for (auto& s : running) stop_sequence(s);
}

void Behaviour::forget_sequence(const SequenceControl* sequence) {
    std::erase_if(sequences_, [&](const std::shared_ptr<SequenceControl>& s) { return s.get() == sequence; });
}

void Behaviour::invoke(Msg name, float delay) { world().invoke(*this, name, delay); }

void Behaviour::cancel_invoke(Msg name) { world().cancel_invoke(*this, name); }

void Behaviour::cancel_invoke() { world().cancel_invoke(*this); }

bool Behaviour::is_invoking(Msg name) const { return world().is_invoking(*this, name); }

}  // namespace bc
