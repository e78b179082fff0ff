#include "platform/engine/scheduler.h"

namespace bc {

namespace {

bool is_removal(Scheduler::Kind kind) {
    return kind == Scheduler::Kind::RemoveObject || kind == Scheduler::Kind::RemoveBehaviour;
}

}  // namespace

void Scheduler::add(double due, std::uint64_t serial, Entry entry) { entries_.emplace(std::make_pair(due, serial), std::move(entry)); }

std::optional<Scheduler::Entry> Scheduler::pop_due(double now, std::uint64_t cutoff) {
    for (auto it = entries_.begin(); it != entries_.end() && it->first.first <= now; ++it) {
        if (it->first.second >= cutoff || is_removal(it->second.kind)) continue;
        Entry e = std::move(it->second);
        entries_.erase(it);
        return e;
    }
    return std::nullopt;
}

std::optional<Scheduler::Entry> Scheduler::pop_due_removal(double now, const std::function<bool(const Entry&)>& ready) {
    for (auto it = entries_.begin(); it != entries_.end() && it->first.first <= now; ++it) {
        if (!is_removal(it->second.kind) || !ready(it->second)) continue;
        Entry e = std::move(it->second);
        entries_.erase(it);
        return e;
    }
    return std::nullopt;
}

void Scheduler::remove_if(const std::function<bool(const Entry&)>& predicate) {
    std::erase_if(entries_, [&](const auto& kv) { return predicate(kv.second); });
}

bool Scheduler::any_of(const std::function<bool(const Entry&)>& predicate) const {
    for (const auto& [key, e] : entries_) {
        if (predicate(e)) return true;
    }
    return false;
}

}  // namespace bc
