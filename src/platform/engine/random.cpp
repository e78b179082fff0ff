#include "platform/engine/random.h"

#include <algorithm>

namespace bc {

void Random::seed(std::uint64_t seed) {
    engine_.seed(seed);
    fed_.clear();
}

void Random::feed(const std::vector<double>& values) { fed_.insert(fed_.end(), values.begin(), values.end()); }

int Random::range(int a, int b) {
    if (!fed_.empty()) {
        const double v = fed_.front();
        fed_.pop_front();
        return static_cast<int>(v);
    }
    if (b <= a) return a;
    // Rejection sampling keeps every outcome equally likely and the sequence the same on every
    // standard library (the library distributions are not specified bit for bit).
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    const std::uint64_t limit = engine_.max() - engine_.max() % span;
    std::uint64_t r = engine_();
    while (r >= limit) r = engine_();
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::range(float a, float b) {
    if (!fed_.empty()) {
        const double v = fed_.front();
        fed_.pop_front();
        return static_cast<float>(v);
    }
    // 24 random bits map exactly onto [0, 1] in float steps, both ends included.
    const double unit = static_cast<double>(engine_() >> 40) / static_cast<double>((1u << 24) - 1);
    const float r = static_cast<float>(a + (static_cast<double>(b) - a) * unit);
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

}  // namespace bc
