#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace bc {

// The one queue of things due at a time: delayed calls, removals and timed waits. Each is due
// at a time of the game clock or of the real clock; on one clock they are ordered by due time
// and then by the order they were made in.
class Scheduler {
public:
    enum class Kind { Invoke, Resume, RemoveObject, RemoveBehaviour };
    enum class Clock { Game, Real };

    struct Entry {
        Kind kind = Kind::Invoke;
        Ref<Behaviour> behaviour;
        ObjectRef object;
        Msg message;
        std::shared_ptr<SequenceControl> sequence;
        std::coroutine_handle<> handle;
    };

    // What one clock did in the current frame: it ran from `start` for `length` seconds, and
    // what is due by `due_by` is due now.
    struct FrameSpan {
        double start;
        double length;
        double due_by;
    };

    // `serial` is the world-wide order of making; entries made later never run before earlier ones due at the same time.
    void add(Clock clock, double due, std::uint64_t serial, Entry entry);
    // The next delayed call or timed wait due in this frame and made before `cutoff`. Both
    // clocks run evenly through a frame, so a due time tells how far into the frame it fell
    // due (at its start on a clock that stood still, as the game clock does at time scale 0).
    // What fell due earlier in the frame runs first, whichever its clock; ties go by the order made.
    std::optional<Entry> pop_due(const FrameSpan& game, const FrameSpan& real, std::uint64_t cutoff);
    // The earliest removal due by `now` that `ready` lets go now.
    std::optional<Entry> pop_due_removal(double now, const std::function<bool(const Entry&)>& ready);
    void remove_if(const std::function<bool(const Entry&)>& predicate);
    bool any_of(const std::function<bool(const Entry&)>& predicate) const;
    std::size_t size() const { return game_.size() + real_.size(); }
    void clear();

private:
    using Entries = std::map<std::pair<double, std::uint64_t>, Entry>;

    Entries game_;
    Entries real_;
};

}  // namespace bc
