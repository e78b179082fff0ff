#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "recorder.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::Calls;
using test::Recorder;
using test::TestWorld;

void mark(Calls& calls, const World& w, const std::string& what) {
    calls.push_back(what + "@" + std::to_string(w.time().frame));
}

Task every_wait(World& w, Calls& calls, const bool& flag) {
    mark(calls, w, "begin");
    co_await next_frame();
    mark(calls, w, "next_frame");
    co_await wait_seconds{0.5f};
    mark(calls, w, "wait_seconds");
    co_await wait_real_seconds{0.25f};
    mark(calls, w, "wait_real_seconds");
    co_await wait_until{[&flag] { return flag; }};
    mark(calls, w, "wait_until");
}

TEST(EngineSequences, EachWaitEndsInTheFrameItsConditionIsMet) {
    Calls calls;
    bool flag = false;
    TestWorld tw;
    Behaviour* owner = nullptr;
    tw.build([&](World& w) { owner = &w.create("Owner").add<Behaviour>(); });

    owner->start_sequence(every_wait(tw.world(), calls, flag));
    EXPECT_EQ(calls, Calls{"begin@0"}) << "a sequence runs at once up to its first wait";
    tw.step(60);
    flag = true;
    tw.step();
    EXPECT_EQ(calls,
              (Calls{"begin@0", "next_frame@1", "wait_seconds@31", "wait_real_seconds@46", "wait_until@61"}));
    EXPECT_EQ(owner->running_sequences(), 0u);
}

Task child_task(World& w, Calls& calls, bool fail) {
    mark(calls, w, "child:begin");
    co_await next_frame();
    co_await next_frame();
    if (fail) throw std::runtime_error("boom");
    mark(calls, w, "child:end");
}

Task parent_task(World& w, Calls& calls, bool child_fails) {
    mark(calls, w, "parent:begin");
    co_await child_task(w, calls, child_fails);
    mark(calls, w, "parent:after");
    co_await next_frame();
    mark(calls, w, "parent:end");
}

TEST(EngineSequences, AwaitingASubTaskRunsItToItsEndThenGoesOn) {
    struct Case {
        bool child_fails;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {false, {"parent:begin@0", "child:begin@0", "child:end@2", "parent:after@2", "parent:end@3"}},
        {true, {"parent:begin@0", "child:begin@0"}},
    };
    for (const Case& k : cases) {
        Calls calls;
        TestWorld tw;
        Behaviour* owner = nullptr;
        tw.build([&](World& w) { owner = &w.create("Owner").add<Behaviour>(); });
        owner->start_sequence(parent_task(tw.world(), calls, k.child_fails));
        tw.step(5);
        EXPECT_EQ(calls, k.expected) << k.child_fails;
        EXPECT_EQ(tw.logged("timed sequence failed: boom"), k.child_fails);
        EXPECT_EQ(owner->running_sequences(), 0u);
    }
}

// Counts once a frame while it lives, and holds a wait whose condition reads this behaviour.
class Ticker : public Behaviour {
public:
    explicit Ticker(int& ticks) : ticks_(ticks) {}
    bool never = false;
    void begin() {
        start_sequence(tick());
        start_sequence(wait_forever());
    }

private:
    Task tick() {
        for (;;) {
            ++ticks_;
            co_await next_frame();
        }
    }
    Task wait_forever() {
        co_await wait_until{[this] { return never; }};
        co_await wait_seconds{100.0f};
    }

    int& ticks_;
};

TEST(EngineSequences, DeactivatingTheObjectStopsItsSequencesForGood) {
    int ticks = 0;
    TestWorld tw;
    Object* parent = nullptr;
    Ticker* ticker = nullptr;
    tw.build([&](World& w) {
        parent = &w.create("Parent");
        ticker = &w.create("Child", parent).add<Ticker>(ticks);
    });
    ticker->begin();
    tw.step(3);
    EXPECT_EQ(ticks, 4);

    ticker->set_enabled(false);
    tw.step(2);
    EXPECT_EQ(ticks, 6) << "a disabled behaviour's sequences go on";

    parent->set_active(false);
    tw.step(2);
    parent->set_active(true);
    tw.step(2);
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(ticker->running_sequences(), 0u);

    parent->set_active(false);
    Calls calls;
    EXPECT_EQ(ticker->start_sequence(every_wait(tw.world(), calls, ticker->never)), nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(tw.logged("Coroutine couldn't be started because the game object 'Child' is inactive!"));
}

TEST(EngineSequences, DestroyingTheOwnerStopsItsSequences) {
    struct Case {
        const char* what;
        bool destroy_object;
    };
    for (const Case& k : {Case{"object", true}, Case{"behaviour", false}}) {
        int ticks = 0;
        TestWorld tw;
        Object* object = nullptr;
        Ticker* ticker = nullptr;
        tw.build([&](World& w) {
            object = &w.create("Owner");
            ticker = &object->add<Ticker>(ticks);
        });
        ticker->begin();
        auto handle = ticker->ref<Ticker>();
        if (k.destroy_object) {
            tw.world().destroy(*object);
        } else {
            tw.world().destroy(*ticker);
        }
        tw.step();
        EXPECT_FALSE(handle) << k.what;
        EXPECT_EQ(ticks, 2) << k.what << ": the frame of the removal still resumes it";
        tw.step(120);  // the waits of a freed behaviour must never be looked at again
        EXPECT_EQ(ticks, 2) << k.what;
    }
}

TEST(EngineSequences, ResumeAfterUpdateAndBeforeLateUpdate) {
    Calls calls;
    TestWorld tw;
    Recorder* r = nullptr;
    tw.build([&](World& w) { r = &w.create("R").add<Recorder>(calls, "r"); });
    r->start_sequence([](Calls& out) -> Task {
        co_await wait_seconds{0.0f};
        out.push_back("sequence:resumed");
    }(calls));
    r->invoke("ping", 0.0f);
    calls.clear();
    tw.step();
    EXPECT_EQ(calls, (Calls{"r:start", "r:update", "sequence:resumed", "r:ping", "r:late_update"}));
}

TEST(EngineSequences, TimedThingsDueTogetherRunInTheOrderTheyWereMade) {
    Calls calls;
    TestWorld tw;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
    tw.build([&](World& w) {
        a = &w.create("A").add<Recorder>(calls, "a");
        b = &w.create("B").add<Recorder>(calls, "b");
    });
    tw.step();
    calls.clear();
    b->invoke("ping", 0.5f);
    a->start_sequence([](Calls& out) -> Task {
        co_await wait_seconds{0.5f};
        out.push_back("sequence:resumed");
    }(calls));
    a->invoke("ping", 0.5f);
    b->start_sequence([](Calls& out) -> Task {
        co_await wait_seconds{0.5f};
        out.push_back("second sequence:resumed");
    }(calls));
    tw.step(30);
    EXPECT_EQ(test::only(calls, "ping").size(), 2u);
    std::erase_if(calls, [](const std::string& c) { return c.find("update") != std::string::npos; });
    EXPECT_EQ(calls, (Calls{"b:ping", "sequence:resumed", "a:ping", "second sequence:resumed"}));
}

TEST(EngineSequences, InvokeDeliversAfterItsDelayUnlessCancelled) {
    Calls calls;
    TestWorld tw;
    Recorder* r = nullptr;
    tw.build([&](World& w) { r = &w.create("R").add<Recorder>(calls, "r"); });
    const auto pings = [&] { return test::only(calls, "ping").size(); };

    r->invoke("ping", 0.5f);
    EXPECT_TRUE(r->is_invoking("ping"));
    EXPECT_FALSE(r->is_invoking("pong"));
    tw.step(29);
    EXPECT_EQ(pings(), 0u);
    tw.step();
    EXPECT_EQ(pings(), 1u);
    EXPECT_FALSE(r->is_invoking("ping"));

    r->invoke("ping", 0.5f);
    r->invoke("ping", 0.25f);
    r->cancel_invoke("ping");
    EXPECT_FALSE(r->is_invoking("ping"));
    r->invoke("ping", 0.5f);
    r->cancel_invoke();
    tw.step(60);
    EXPECT_EQ(pings(), 1u);

    r->set_enabled(false);
    r->invoke("ping", 0.1f);
    tw.step(6);
    EXPECT_EQ(pings(), 2u) << "a disabled behaviour still receives its delayed calls";
}

}  // namespace
}  // namespace bc
