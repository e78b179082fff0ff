/*
 * Builds a class's handler table by merging its own handlers with its base's, then looks messages
 * up by interned id. The base table is already merged, so one level of merging covers the whole
 * chain.
 */
#include "platform/engine/message_table.h"

#include <algorithm>
#include <string>

#include "platform/engine/world.h"

namespace bc {

MessageTable::MessageTable(std::initializer_list<Handler> own, const MessageTable* base) : handlers_(own) {
    // A handler of the class hides the base's handler of the same name.
    if (base) {
        const std::size_t own_count = handlers_.size();
        for (const Handler& h : base->handlers_) {
            // Taken afresh each round because push_back may reallocate.
            auto own_end = handlers_.begin() + static_cast<std::ptrdiff_t>(own_count);
            if (std::none_of(handlers_.begin(), own_end, [&](const Handler& o) { return o.name == h.name; })) {
                handlers_.push_back(h);
            }
        }
    }
    // find() searches by halves and needs this id order.
    std::sort(handlers_.begin(), handlers_.end(),
              [](const Handler& a, const Handler& b) { return a.name.id() < b.name.id(); });
}

const Handler* MessageTable::find(Msg name) const {
    auto it = std::lower_bound(handlers_.begin(), handlers_.end(), name.id(),
                               [](const Handler& h, std::uint32_t id) { return h.name.id() < id; });
    // The search stops at the first id not below the wanted one: with ids 3 and 7, looking for 5
    // lands on 7, so the name is checked.
    return it != handlers_.end() && it->name == name ? &*it : nullptr;
}

namespace detail {

void log_wrong_argument(const Behaviour& target, Msg name) {
    target.world().log().write("SendMessage " + std::string(name.name()) + " has a wrong argument for " +
                               target.class_name());
}

}  // namespace detail
}  // namespace bc
