#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/message_table.h"
#include "platform/engine/msg.h"

namespace bc {

class Behaviour;

// The behaviours of one object that handle each message sent to it, with their handlers, in
// component order. The first send of a name builds its entry; a change of components drops
// them all. A send then walks only its receivers and searches no handler table.
class ReceiverCache {
public:
    struct Receiver {
        Behaviour* behaviour;
        HandlerThunk call;
    };
    struct Span {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    // The receivers of `name` among `components`, found in their tables on the first call.
    // An object is sent few distinct names, so a scan beats a hashed look-up here.
    Span find(Msg name, const std::vector<std::unique_ptr<Behaviour>>& components) {
        for (const Entry& e : entries_) {
            if (e.name == name) return e.span;
        }
        return build(name, components);
    }
    // The one receiver of `name` when it is known to have exactly one.
    const Receiver* only(Msg name) const {
        for (const Entry& e : entries_) {
            if (e.name == name) return e.span.count == 1 ? &receivers_[e.span.first] : nullptr;
        }
        return nullptr;
    }
    // By index, as building another name's entry may move the receivers.
    const Receiver& operator[](std::uint32_t index) const { return receivers_[index]; }

    // Set when the components changed while a delivery might be walking the entries: they
    // stay as they were until clear(), and sends meanwhile must not use them.
    bool stale() const { return stale_; }
    void mark_stale() { stale_ = true; }
    void clear();

private:
    Span build(Msg name, const std::vector<std::unique_ptr<Behaviour>>& components);

    struct Entry {
        Msg name;
        Span span;
    };

    std::vector<Entry> entries_;
    std::vector<Receiver> receivers_;
    bool stale_ = false;
};

}  // namespace bc
