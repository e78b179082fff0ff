#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/world.h"
#include "platform/media/background_warmup.h"
#include "platform/ui/picture.h"

namespace bc {
namespace {

// Queued jobs wait for a start, run in order off the caller's thread, and a job that throws
// leaves its data unmade for the next read without stopping the jobs after it.
TEST(BackgroundWarmup, RunsQueuedJobsInOrderOnlyOnceStarted) {
    World world;
    BackgroundWarmup& warmup = world.system<BackgroundWarmup>();
    const auto picture = Picture::painted_on_first_use(1, 1, [] { return Picture::Pixels(4, 7); }, "dot");
    int failures = 0;
    const auto broken = Picture::painted_on_first_use(1, 1, [&failures] {
        ++failures;
        return Picture::Pixels(3);
    }, "broken");
    std::vector<int> order;
    warmup.add([&] { order.push_back(1); });
    warmup.add([&] { broken->rgba(); });
    warmup.add([&] {
        picture->rgba();
        order.push_back(2);
    });
    warmup.finish();
    EXPECT_TRUE(order.empty()) << "nothing runs before the start";
    EXPECT_FALSE(picture->painted());

    warmup.start();
    warmup.finish();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(picture->painted());
    EXPECT_FALSE(broken->painted());
    EXPECT_THROW(broken->rgba(), std::invalid_argument) << "the read that needs it tries again";
    EXPECT_EQ(failures, 2);

    warmup.start();  // nothing new queued: the jobs do not run twice
    warmup.finish();
    EXPECT_EQ(order.size(), 2u);
}

// A world that goes while its jobs run waits for them, and a read that comes while one is
// making the data gets the made data.
TEST(BackgroundWarmup, AWorldGoingWaitsForItsJobsAndReadsShareTheirWork) {
    std::atomic<int> paints = 0;
    const auto picture = Picture::painted_on_first_use(64, 64, [&paints] {
        ++paints;
        return Picture::Pixels(64 * 64 * 4, 9);
    }, "square");
    {
        World world;
        BackgroundWarmup& warmup = world.system<BackgroundWarmup>();
        warmup.add([picture] { picture->rgba(); });
        warmup.start();
        EXPECT_EQ(picture->rgba().size(), 64u * 64u * 4u);
    }
    EXPECT_EQ(paints.load(), 1);
}

}  // namespace
}  // namespace bc
