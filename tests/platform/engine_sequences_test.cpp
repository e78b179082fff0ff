/*
 * Runs coroutine sequences and delayed calls in a stepped test world and checks the frame and the
 * order in which they continue. The coroutines append to a Calls list owned by the test, usually
 * with the frame number, and the test compares the list with an expected trace, so an extra or a
 * missing resume shows as a difference. A test builds its objects, then starts sequences or
 * invokes, then steps the world; what a sequence does before its first wait happens during the
 * start call itself. The lists, flags and counters are held by reference, so they have to outlive
 * the sequences that use them.
 */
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

// Joins the label and the current frame number, so a mark made before the first step reads
// "begin@0".
void mark(Calls& calls, const World& w, const std::string& what) {
    calls.push_back(what + "@" + std::to_string(w.time().frame));
}

// The coroutine keeps references to the world, the list and the flag across its waits, so the
// caller has to keep all three alive until the sequence ends or is stopped.
Task every_wait(World& w, Calls& calls, const bool& flag) {
    mark(calls, w, "begin");
    co_await next_frame();
    mark(calls, w, "next_frame");
    co_await wait_seconds{0.5f};
    mark(calls, w, "wait_seconds");
    co_await wait_real_seconds{0.25f};
    mark(calls, w, "wait_real_seconds");
    // The lambda reads the caller's flag afresh at each check, so the test can end this wait from
    // outside by setting the flag between two steps.
    co_await wait_until{[&flag] { return flag; }};
    mark(calls, w, "wait_until");
}

TEST(EngineSequences, EachWaitEndsInTheFrameItsConditionIsMet) {
    // The list and the flag are declared before the world, so they are destroyed after it and the
    // references in a suspended sequence stay valid until the world is gone.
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
    // The waits add up from one another: frame 1 for next_frame, 30 more frames for 0.5 s gives
    // 31, 15 more for 0.25 s gives 46. The flag is set after frame 60, so the condition is first
    // met in frame 61.
    EXPECT_EQ(calls,
              (Calls{"begin@0", "next_frame@1", "wait_seconds@31", "wait_real_seconds@46", "wait_until@61"}));
    EXPECT_EQ(owner->running_sequences(), 0u);
}

// The throw comes after two frames, so the exception leaves a resumed coroutine and not the call
// that started it. In that case the end mark is never reached.
Task child_task(World& w, Calls& calls, bool fail) {
    mark(calls, w, "child:begin");
    co_await next_frame();
    co_await next_frame();
    if (fail) throw std::runtime_error("boom");
    mark(calls, w, "child:end");
}

// Awaiting the child adds no frame of its own: the child begins in the parent's frame 0, and the
// parent goes on in frame 2, the frame in which the child ends. A child that throws ends the
// parent too, so neither of the later marks appears.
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
        // The longest case is over in frame 3; the two further frames would show a sequence that
        // resumes after its end or its failure.
        tw.step(5);
        EXPECT_EQ(calls, k.expected) << k.child_fails;
        // Compares in both directions: the failure has to be logged when the child throws, and has
        // to be absent when it does not.
        EXPECT_EQ(tw.logged("timed sequence failed: boom"), k.child_fails);
        EXPECT_EQ(owner->running_sequences(), 0u);
    }
}

// Counts once a frame while it lives, and holds a wait whose condition reads this behaviour.
class Ticker : public Behaviour {
public:
    // The counter belongs to the test, so it can still be read after this behaviour has been
    // destroyed.
    explicit Ticker(int& ticks) : ticks_(ticks) {}
    bool never = false;
    void begin() {
        start_sequence(tick());
        start_sequence(wait_forever());
    }

private:
    // Counts once at the start and once for each resume, so n frames after begin() the counter
    // stands at n + 1.
    Task tick() {
        for (;;) {
            ++ticks_;
            co_await next_frame();
        }
    }
    Task wait_forever() {
        // The condition reads a member through this, so checking it after the behaviour is freed
        // would read freed memory. That makes it a probe for waits that are left behind.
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
    // One count from begin() and three from the steps make 4; the two steps while disabled below
    // bring it to 6.
    EXPECT_EQ(ticks, 4);

    ticker->set_enabled(false);
    tw.step(2);
    EXPECT_EQ(ticks, 6) << "a disabled behaviour's sequences go on";

    // The parent is switched off, not the child that owns the sequences, so this also checks that
    // inactivity reaches down the hierarchy. Switching it on again must not revive them, hence the
    // count stays at 6.
    parent->set_active(false);
    tw.step(2);
    parent->set_active(true);
    tw.step(2);
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(ticker->running_sequences(), 0u);

    // Starting on an inactive object gives a null result, and the body does not even run up to its
    // first wait, so the list stays empty. The log names the child, though it is the parent that
    // was switched off.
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
        // The handle turns false once the behaviour is gone, so the test can ask about it without
        // touching the raw pointer, which dangles after the step.
        auto handle = ticker->ref<Ticker>();
        if (k.destroy_object) {
            tw.world().destroy(*object);
        } else {
            tw.world().destroy(*ticker);
        }
        tw.step();
        EXPECT_FALSE(handle) << k.what;
        // One count from begin() plus one in the step after destroy(): the removal takes effect
        // late in that frame, after the sequences were resumed.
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
    // The list is passed as a parameter and not captured. The closure is a temporary that dies at
    // the end of this statement, while parameters are kept in the coroutine frame, so a capture
    // would dangle at the first resume.
    r->start_sequence([](Calls& out) -> Task {
        co_await wait_seconds{0.0f};
        out.push_back("sequence:resumed");
    }(calls));
    r->invoke("ping", 0.0f);
    // Drops whatever was recorded during the build, so the trace below covers exactly one frame.
    calls.clear();
    tw.step();
    // Both timed things have no delay and fall due in this frame; the sequence was started before
    // the invoke, so it comes first.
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
    // Uses up the first frame, in which the start messages are sent, so that clearing the list
    // afterwards leaves them out of the trace.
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
    // Thirty frames of 1/60 s reach 0.5 s, so all four fall due in the last of them. The two
    // owners alternate in the order made, which tells creation order apart from grouping by object
    // or by kind.
    tw.step(30);
    EXPECT_EQ(test::only(calls, "ping").size(), 2u);
    // Each frame adds its own update entries; the search for "update" removes the late_update ones
    // as well.
    std::erase_if(calls, [](const std::string& c) { return c.find("update") != std::string::npos; });
    EXPECT_EQ(calls, (Calls{"b:ping", "sequence:resumed", "a:ping", "second sequence:resumed"}));
}

// Records the delayed call "call" by name.
class CallTaker : public Behaviour {
    BC_BEHAVIOUR(CallTaker, Behaviour)

public:
    explicit CallTaker(Calls& calls) : calls_(calls) {}
    void call() { calls_.push_back("call"); }

private:
    Calls& calls_;
};

BC_MESSAGES(CallTaker, BC_HANDLER(CallTaker, call))

TEST(EngineSequences, WaitsAndCallsOfBothClocksRunInTheOrderTheyFellDueThenInTheOrderMade) {
    enum class Kind { game_wait, real_wait, call };
    struct Timed {
        Kind kind;
        float seconds;
        const char* name;
    };
    // The vector lists the waits and calls in the order they are made, and expected lists those
    // that have run after a single frame of frame_time real seconds.
    struct Case {
        const char* what;
        float scale;
        float frame_time;
        std::vector<Timed> made;
        Calls expected;
    };
    // To compare the clocks, turn game time into real time by dividing by the scale. At half speed
    // 0.1 s of game time falls due at 0.2 s of real time, after a real wait of 0.15 s but level
    // with one of 0.2 s, where the order made decides. At double speed it falls due at 0.05 s,
    // before the real wait of 0.08 s. When frozen, the 0.5 s game wait never falls due and is
    // missing from the expected list.
    const std::vector<Case> cases = {
        {"no delay: the order made",
         1.0f,
         1.0f / 60.0f,
         {{Kind::real_wait, 0.0f, "real"}, {Kind::game_wait, 0.0f, "game"}, {Kind::call, 0.0f, "call"}},
         {"real", "game", "call"}},
        {"half speed: 0.15 s of real time falls due before 0.1 s of game time",
         0.5f,
         0.25f,
         {{Kind::call, 0.1f, "call"}, {Kind::game_wait, 0.1f, "game"}, {Kind::real_wait, 0.15f, "real"}},
         {"real", "call", "game"}},
        {"half speed: 0.2 s of real time and 0.1 s of game time fall due together",
         0.5f,
         0.25f,
         {{Kind::real_wait, 0.2f, "real"}, {Kind::game_wait, 0.1f, "game"}},
         {"real", "game"}},
        {"double speed: the game wait comes first",
         2.0f,
         0.1f,
         {{Kind::real_wait, 0.08f, "real"}, {Kind::game_wait, 0.1f, "game"}},
         {"game", "real"}},
        {"frozen: game time waits of no time run at the frame's start, the rest wait",
         0.0f,
         1.0f / 60.0f,
         {{Kind::real_wait, 0.01f, "later"},
          {Kind::real_wait, 0.0f, "real"},
          {Kind::game_wait, 0.5f, "frozen"},
          {Kind::game_wait, 0.0f, "game"},
          {Kind::call, 0.0f, "call"}},
         {"real", "game", "call", "later"}},
    };
    for (const Case& k : cases) {
        Calls calls;
        TestWorld tw;
        CallTaker* taker = nullptr;
        tw.build([&](World& w) { taker = &w.create("Taker").add<CallTaker>(calls); });
        tw.set_time_scale(k.scale);
        for (const Timed& t : k.made) {
            if (t.kind == Kind::call) {
                taker->invoke("call", t.seconds);
                continue;
            }
            // The entry is taken by value, so the coroutine frame holds its own copy and does not
            // depend on the loop variable after the first wait.
            taker->start_sequence([](Calls& out, Timed timed) -> Task {
                if (timed.kind == Kind::game_wait) {
                    co_await wait_seconds{timed.seconds};
                } else {
                    co_await wait_real_seconds{timed.seconds};
                }
                out.push_back(timed.name);
            }(calls, t));
        }
        // One step only: everything expected falls due inside the same frame, so the list shows
        // the order within a frame and not the order of frames.
        tw.step(1, k.frame_time);
        EXPECT_EQ(calls, k.expected) << k.what;
    }
}

TEST(EngineSequences, InvokeDeliversAfterItsDelayUnlessCancelled) {
    Calls calls;
    TestWorld tw;
    Recorder* r = nullptr;
    tw.build([&](World& w) { r = &w.create("R").add<Recorder>(calls, "r"); });
    // The recorder also notes its start and update messages, so only the pings are counted.
    const auto pings = [&] { return test::only(calls, "ping").size(); };

    r->invoke("ping", 0.5f);
    EXPECT_TRUE(r->is_invoking("ping"));
    EXPECT_FALSE(r->is_invoking("pong"));
    // A delay of 0.5 s is 30 frames of 1/60 s: nothing may arrive after 29, and the next step
    // delivers.
    tw.step(29);
    EXPECT_EQ(pings(), 0u);
    tw.step();
    EXPECT_EQ(pings(), 1u);
    EXPECT_FALSE(r->is_invoking("ping"));

    // Two calls of the same name are pending here; cancelling by name has to remove both, or
    // is_invoking would still answer true.
    r->invoke("ping", 0.5f);
    r->invoke("ping", 0.25f);
    r->cancel_invoke("ping");
    EXPECT_FALSE(r->is_invoking("ping"));
    r->invoke("ping", 0.5f);
    // Without a name, cancelling clears whatever is pending. The 60 frames after it pass the 0.5 s
    // delay, so a call left over would raise the count above 1.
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
