#include "platform/engine/message_table.h"

#include <algorithm>

namespace bc {

MessageTable::MessageTable(std::initializer_list<Handler> own, const MessageTable* base) : handlers_(own) {
    // A handler of the class hides the base's handler of the same name.
    if (base) {
        const std::size_t own_count = handlers_.size();
        for (const Handler& h : base->handlers_) {
            auto own_end = handlers_.begin() + static_cast<std::ptrdiff_t>(own_count);
            if (std::none_of(handlers_.begin(), own_end, [&](const Handler& o) { return o.hash == h.hash; })) {
                handlers_.push_back(h);
            }
        }
    }
    std::sort(handlers_.begin(), handlers_.end(), [](const Handler& a, const Handler& b) { return a.hash < b.hash; });
}

const Handler* MessageTable::find(std::uint64_t hash) const {
    if (handlers_.size() < 8) {
        for (const Handler& h : handlers_) {
            if (h.hash == hash) return &h;
        }
        return nullptr;
    }
    auto it = std::lower_bound(handlers_.begin(), handlers_.end(), hash,
                               [](const Handler& h, std::uint64_t x) { return h.hash < x; });
    return it != handlers_.end() && it->hash == hash ? &*it : nullptr;
}

}  // namespace bc
