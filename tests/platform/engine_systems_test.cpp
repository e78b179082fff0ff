/*
 * Checks that systems are made per world on first use, are the same object on later requests, and
 * begin each frame in the order they were made. Two worlds make the same two systems in opposite
 * orders, and each writes to its own list, so the traces "a", "b" and "b", "a" show that neither
 * world affects the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace bc {
namespace {

using Calls = std::vector<std::string>;

// Notes each frame it begins, under its own name, in the calls the world was handed.
template <char Name>
class NotingSystem : public System {
public:
    // Reads the list from the world's services, so set_service has to come before the first system
    // call that makes this object.
    explicit NotingSystem(World& world) : calls_(*world.service<Calls>()) {}
    void begin_frame(World&) override { calls_.push_back(std::string(1, Name)); }

private:
    Calls& calls_;
};

using First = NotingSystem<'a'>;
using Second = NotingSystem<'b'>;

TEST(EngineSystems, EachWorldMakesItsOwnSystemsOnFirstUseAndRunsThemInThatOrder) {
    Calls one_calls;
    Calls two_calls;
    World one;
    World two;
    one.set_service(&one_calls);
    two.set_service(&two_calls);

    EXPECT_EQ(one.find_system<First>(), nullptr);
    First& first = one.system<First>();
    Second& second = one.system<Second>();
    EXPECT_EQ(&one.system<First>(), &first);
    EXPECT_EQ(one.find_system<Second>(), &second);

    EXPECT_EQ(two.find_system<First>(), nullptr) << "a system made in one world is not in another";
    Second& other_second = two.system<Second>();
    First& other_first = two.system<First>();
    EXPECT_NE(&other_first, &first);
    EXPECT_NE(&other_second, &second);

    one.step(0.02f);
    two.step(0.02f);
    EXPECT_EQ(one_calls, (Calls{"a", "b"}));
    EXPECT_EQ(two_calls, (Calls{"b", "a"}));
}

}  // namespace
}  // namespace bc
