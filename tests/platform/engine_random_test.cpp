/*
 * Checks the random generator's promises: equal seeds give equal sequences, whole-number ranges
 * leave out the upper end, and real ranges may include it. Values can also be fed in, to be handed
 * out before the generator's own. The sequences are compared through draws, which advances the
 * generator it is given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/engine/random.h"

namespace bc {
namespace {

// Alternates int and float draws, so a mismatch in either overload shows; both fit a double
// exactly.
std::vector<double> draws(Random& r) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(r.range(0, 1000));
        out.push_back(r.range(-1.0f, 1.0f));
    }
    return out;
}

TEST(EngineRandom, SameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random other(43);
    const std::vector<double> first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(other));

    a.seed(42);
    EXPECT_EQ(first, draws(a)) << "reseeding starts the sequence again";
}

TEST(EngineRandom, WholeNumbersFallInTheHalfOpenRange) {
    struct Case {
        int a;
        int b;
    };
    // The last range is 4000000000 wide, more than an int holds, hence the long long below.
    for (const Case& k : {Case{0, 3}, Case{-5, 5}, Case{7, 8}, Case{-2000000000, 2000000000}}) {
        Random r(7);
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            const int v = r.range(k.a, k.b);
            ASSERT_GE(v, k.a);
            ASSERT_LT(v, k.b);
            seen.insert(v);
        }
        if (k.b - static_cast<long long>(k.a) <= 10) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(k.b - k.a)) << "every value comes up";
        }
    }
    Random r(7);
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(9, 2), 9);
}

TEST(EngineRandom, RealNumbersFallInTheClosedRange) {
    struct Case {
        float a;
        float b;
    };
    for (const Case& k : {Case{0.0f, 1.0f}, Case{-3.5f, 2.0f}, Case{5.0f, 5.0f}, Case{100.0f, 100.5f}}) {
        Random r(11);
        // Each starts at the opposite end, so the first draw replaces it.
        float low = k.b;
        float high = k.a;
        for (int i = 0; i < 3000; ++i) {
            const float v = r.range(k.a, k.b);
            ASSERT_GE(v, k.a);
            ASSERT_LE(v, k.b);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The 1e-6 lets the zero-width range 5 to 5 pass.
        EXPECT_LT(low - k.a, (k.b - k.a) * 0.01f + 1e-6f) << "draws reach down to a";
        EXPECT_LT(k.b - high, (k.b - k.a) * 0.01f + 1e-6f) << "draws reach up to b";
    }
}

TEST(EngineRandom, FedValuesAreReturnedAsTheyAreThenTheGeneratorGoesOn) {
    Random fed(5);
    Random plain(5);
    fed.feed({2.0, 0.25, 9.0, 42.0, 3.75});
    EXPECT_EQ(fed.range(0, 10), 2);
    EXPECT_FLOAT_EQ(fed.range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(fed.range(0, 3), 9) << "a fed value is not fitted to the range";
    EXPECT_FLOAT_EQ(fed.value(), 42.0f);
    EXPECT_EQ(fed.range(0, 10), 3) << "a whole-number draw takes the fed value's whole part";
    // Five fed draws leave both generators at the same point.
    EXPECT_EQ(draws(fed), draws(plain)) << "feeding takes no draws from the generator";
}

}  // namespace
}  // namespace bc
