#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace bc {

// The one seeded generator of the game. Tests can feed it fixed values: each fed value is
// returned by the next draw as it is (an int draw takes its whole part).
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void seed(std::uint64_t seed);
    void feed(const std::vector<double>& values);

    // A whole number in [a, b); a when b <= a.
    int range(int a, int b);
    // A real number in [a, b].
    float range(float a, float b);
    // A real number in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
    std::deque<double> fed_;
};

}  // namespace bc
