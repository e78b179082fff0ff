#include "platform/engine/msg.h"

#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace bc {

namespace {

// Every name interned so far. A deque keeps each string where it was put, so the views into
// it stay valid as names are added; ids index `by_id` in the order names were first seen.
struct Names {
    std::mutex mutex;
    std::deque<std::string> texts;
    std::vector<std::string_view> by_id;
    std::unordered_map<std::string_view, std::uint32_t> ids;

    Names() {
        texts.emplace_back();
        by_id.push_back(texts.back());
        ids.emplace(texts.back(), 0);
    }
};

Names& names() {
    static Names all;
    return all;
}

}  // namespace

Msg::Msg(std::string_view name) {
    Names& all = names();
    const std::lock_guard lock(all.mutex);
    if (auto it = all.ids.find(name); it != all.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<std::uint32_t>(all.by_id.size());
    const std::string_view stored = all.texts.emplace_back(name);
    all.by_id.push_back(stored);
    all.ids.emplace(stored, id_);
}

std::string_view Msg::name() const {
    Names& all = names();
    const std::lock_guard lock(all.mutex);
    return all.by_id[id_];
}

}  // namespace bc
