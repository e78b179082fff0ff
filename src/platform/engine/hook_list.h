#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace bc {

// Hooks without arguments that code subscribes and later drops by the id it got. Calling runs
// them in the order subscribed; a hook may subscribe or drop hooks while they run, and one
// dropped before its turn is not called.
class HookList {
public:
    int subscribe(std::function<void()> hook) {
        hooks_.emplace_back(++last_id_, std::move(hook));
        return last_id_;
    }
    void unsubscribe(int id) {
        std::erase_if(hooks_, [id](const auto& entry) { return entry.first == id; });
    }
    void call() const {
        std::vector<int> ids;
        for (const auto& entry : hooks_) ids.push_back(entry.first);
        for (int id : ids) {
            for (const auto& entry : hooks_) {
                if (entry.first != id) continue;
                const std::function<void()> hook = entry.second;
                hook();
                break;
            }
        }
    }
    std::size_t size() const { return hooks_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int last_id_ = 0;
};

}  // namespace bc
