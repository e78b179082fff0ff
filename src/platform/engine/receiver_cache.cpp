/*
 * Keeps the receivers of all names in one vector, where each entry marks its run by start and
 * count.
 */
#include "platform/engine/receiver_cache.h"

#include "platform/engine/behaviour.h"

namespace bc {

ReceiverCache::Span ReceiverCache::build(Msg name, const std::vector<std::unique_ptr<Behaviour>>& components) {
    Span span{static_cast<std::uint32_t>(receivers_.size()), 0};
    for (const auto& c : components) {
        if (c->removed_) continue;
        if (const Handler* h = c->messages().find(name)) {
            receivers_.push_back({c.get(), h->call});
            ++span.count;
        }
    }
    // Stored even when the count is 0, so an unhandled name is not searched for again.
    entries_.push_back({name, span});
    return span;
}

void ReceiverCache::clear() {
    entries_.clear();
    receivers_.clear();
    stale_ = false;
}

}  // namespace bc
