#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace bc {

// One queue of things due at a time on one clock: delayed calls, removals and timed waits,
// ordered by due time and then by the order they were made in.
class Scheduler {
public:
    enum class Kind { Invoke, Resume, RemoveObject, RemoveBehaviour };

    struct Entry {
        Kind kind = Kind::Invoke;
        Ref<Behaviour> behaviour;
        ObjectRef object;
        std::uint64_t hash = 0;
        std::string name;
        std::shared_ptr<SequenceControl> sequence;
        std::coroutine_handle<> handle;
    };

    // `serial` is the world-wide order of making; entries made later never run before earlier ones due at the same time.
    void add(double due, std::uint64_t serial, Entry entry);
    // The earliest delayed call or timed wait due by `now` made before `cutoff`.
    std::optional<Entry> pop_due(double now, std::uint64_t cutoff);
    // The earliest removal due by `now` that `ready` lets go now.
    std::optional<Entry> pop_due_removal(double now, const std::function<bool(const Entry&)>& ready);
    void remove_if(const std::function<bool(const Entry&)>& predicate);
    bool any_of(const std::function<bool(const Entry&)>& predicate) const;
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::map<std::pair<double, std::uint64_t>, Entry> entries_;
};

}  // namespace bc
