/*
 * Keeps timed entries in one ordered map per clock, keyed by due time and then serial, so a walk
 * meets the earliest first. Calls and waits leave one at a time through pop_due, which merges the
 * two clocks. Removals share the maps but are popped separately, from the game clock alone.
 */
#include "platform/engine/scheduler.h"

namespace bc {

namespace {

using Entries = std::map<std::pair<double, std::uint64_t>, Scheduler::Entry>;

bool is_removal(Scheduler::Kind kind) {
    return kind == Scheduler::Kind::RemoveObject || kind == Scheduler::Kind::RemoveBehaviour;
}

// The earliest call or wait due by `due_by` and made before `cutoff`, or end().
Entries::iterator first_due(Entries& entries, double due_by, std::uint64_t cutoff) {
    for (auto it = entries.begin(); it != entries.end() && it->first.first <= due_by; ++it) {
        // Serials rise only within one due time, so an entry past the cutoff does not end the
        // search: a later due time may hold an older serial.
        if (it->first.second < cutoff && !is_removal(it->second.kind)) return it;
    }
    return entries.end();
}

// How far into the frame, from 0 at its start to 1 at its end, the due time lies.
double into_frame(double due, const Scheduler::FrameSpan& span) {
    return span.length > 0.0 ? (due - span.start) / span.length : 0.0;
}

Scheduler::Entry take(Entries& entries, Entries::iterator it) {
    Scheduler::Entry e = std::move(it->second);
    entries.erase(it);
    return e;
}

}  // namespace

// A map keeps its old entry when the key is taken, so no two entries of a clock may share both due
// time and serial.
void Scheduler::add(Clock clock, double due, std::uint64_t serial, Entry entry) {
    (clock == Clock::Game ? game_ : real_).emplace(std::make_pair(due, serial), std::move(entry));
}

std::optional<Scheduler::Entry> Scheduler::pop_due(const FrameSpan& game, const FrameSpan& real, std::uint64_t cutoff) {
    const auto g = first_due(game_, game.due_by, cutoff);
    const auto r = first_due(real_, real.due_by, cutoff);
    if (g == game_.end() && r == real_.end()) return std::nullopt;
    if (r == real_.end()) return take(game_, g);
    if (g == game_.end()) return take(real_, r);
    // A game frame from 5.0 lasting 0.1 puts due time 5.08 at 0.8; a real frame from 9.0 lasting
    // 0.2 puts 9.1 at 0.5, so the real entry runs first.
    const auto game_key = std::make_pair(into_frame(g->first.first, game), g->first.second);
    const auto real_key = std::make_pair(into_frame(r->first.first, real), r->first.second);
    return real_key < game_key ? take(real_, r) : take(game_, g);
}

std::optional<Scheduler::Entry> Scheduler::pop_due_removal(double now, const std::function<bool(const Entry&)>& ready) {
    for (auto it = game_.begin(); it != game_.end() && it->first.first <= now; ++it) {
        // A removal that is not ready stays queued and does not hold up those behind it.
        if (is_removal(it->second.kind) && ready(it->second)) return take(game_, it);
    }
    return std::nullopt;
}

void Scheduler::remove_if(const std::function<bool(const Entry&)>& predicate) {
    for (Entries* entries : {&game_, &real_}) {
        std::erase_if(*entries, [&](const auto& kv) { return predicate(kv.second); });
    }
}

bool Scheduler::any_of(const std::function<bool(const Entry&)>& predicate) const {
    for (const Entries* entries : {&game_, &real_}) {
        for (const auto& [key, e] : *entries) {
            if (predicate(e)) return true;
        }
    }
    return false;
}

void Scheduler::clear() {
    game_.clear();
    real_.clear();
}

}  // namespace bc
