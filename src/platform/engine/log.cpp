#include "platform/engine/log.h"

#include <algorithm>
#include <iostream>

namespace bc {

// Keeps the newest lines only, so a long session cannot grow the log without bound.
constexpr std::size_t max_kept_lines = 10000;

void Log::write(std::string line) {
    if (echo_) std::cerr << line << '\n';
    if (lines_.size() >= max_kept_lines) lines_.erase(lines_.begin(), lines_.begin() + max_kept_lines / 2);
    lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

int Log::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

}  // namespace bc
