/*
 * Sends named messages to objects and checks which behaviours answer, in what order and with what
 * argument. A behaviour class lists its handlers with BC_MESSAGES, and the method's name is the
 * message name. The tests build a scene through TestWorld, send, and compare the strings that
 * handlers push into a shared Calls list. Other hooks write into that list too, so a test clears
 * it before the send or filters it afterwards. Calls is declared before the world, so it is
 * destroyed after the behaviours that refer to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/world.h"
#include "recorder.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::Calls;
using test::only;
using test::Recorder;
using test::TestWorld;

TEST(EngineMessages, DeliveredInComponentOrderToEnabledAndDisabledBehaviours) {
    Calls calls;
    TestWorld tw;
    Object* target = nullptr;
    tw.build([&](World& w) {
        target = &w.create("Target");
        target->add<Recorder>(calls, "first");
        // Has no ping handler, so it sits between two receivers and must leave no entry and no gap
        // in the order.
        target->add<Behaviour>();
        target->add<Recorder>(calls, "disabled").set_enabled(false);
        target->add<Recorder>(calls, "last");
    });
    // Building the scene has already run hooks such as awake and on_enable, and the comparison
    // below is unfiltered.
    calls.clear();

    EXPECT_TRUE(tw.world().send_message(*target, "ping"));
    EXPECT_EQ(calls, (Calls{"first:ping", "disabled:ping", "last:ping"}));
}

TEST(EngineMessages, InactiveObjectReceivesNothing) {
    Calls calls;
    TestWorld tw;
    Object* parent = nullptr;
    Object* child = nullptr;
    tw.build([&](World& w) {
        parent = &w.create("Parent");
        child = &w.create("Child", parent);
        child->add<Recorder>(calls, "child");
    });

    // The child's own flag stays on here, so the first send is stopped by the parent alone. The
    // second send swaps the two flags.
    parent->set_active(false);
    calls.clear();
    EXPECT_FALSE(child->send_message("ping", {}, false));
    // The child is switched off before the parent comes back, so it is never active in between. In
    // the other order its on_enable would land in calls, which must stay empty to the end.
    child->set_active(false);
    parent->set_active(true);
    EXPECT_FALSE(child->send_message("ping", {}, false));
    EXPECT_EQ(calls, Calls{});
}

TEST(EngineMessages, OnlyARequiredMessageWithNoReceiverIsLogged) {
    struct Case {
        bool require_receiver;
        int logged;
    };
    // Each pass has a world of its own, so the log count starts from nothing.
    for (const Case& k : {Case{true, 1}, Case{false, 0}}) {
        Calls calls;
        TestWorld tw;
        Object* target = nullptr;
        tw.build([&](World& w) {
            target = &w.create("Target");
            target->add<Recorder>(calls, "r");
        });
        // The result is false in both cases: the last argument decides whether the miss is logged,
        // not what is returned.
        EXPECT_FALSE(tw.world().send_message(*target, "missing", {}, k.require_receiver));
        EXPECT_EQ(tw.log().count("SendMessage missing has no receiver!"), k.logged) << k.require_receiver;
        EXPECT_TRUE(tw.world().send_message(*target, "ping", {}, k.require_receiver));
        EXPECT_FALSE(tw.logged("SendMessage ping"));
    }
}

// Keeps the last argument each handler received.
class Probe : public Behaviour {
    BC_BEHAVIOUR(Probe, Behaviour)

public:
    // Starts as a string no case sends, so a handler that never ran can be told from take_nothing,
    // which stores an empty value.
    Value last = std::string("untouched");

    void take_nothing() { last = std::monostate{}; }
    void take_bool(bool v) { last = v; }
    void take_int(int v) { last = v; }
    void take_float(float v) { last = v; }
    void take_string(std::string v) { last = v; }
    void take_string_ref(const std::string& v) { last = v; }
    void take_vector(Vec3 v) { last = v; }
    void take_vector_ref(const Vec3& v) { last = v; }
    // A null pointer is stored as an empty handle, which lets the test compare it with
    // ObjectRef().
    void take_object(Object* v) { last = v ? v->ref() : ObjectRef(); }
    void take_handle(ObjectRef v) { last = v; }
};

// Covers parameters taken by value and by const reference, and an object taken as a pointer and as
// a handle. A handler missing from this table would not be found by its name.
BC_MESSAGES(Probe, BC_HANDLER(Probe, take_nothing), BC_HANDLER(Probe, take_bool), BC_HANDLER(Probe, take_int),
            BC_HANDLER(Probe, take_float), BC_HANDLER(Probe, take_string), BC_HANDLER(Probe, take_string_ref),
            BC_HANDLER(Probe, take_vector), BC_HANDLER(Probe, take_vector_ref), BC_HANDLER(Probe, take_object),
            BC_HANDLER(Probe, take_handle))

TEST(EngineMessages, HandlersReceiveEachArgumentKind) {
    TestWorld tw;
    Object* target = nullptr;
    Object* other = nullptr;
    ObjectRef removed;
    tw.build([&](World& w) {
        target = &w.create("Target");
        target->add<Probe>();
        other = &w.create("Other");
        Object& gone = w.create("Gone");
        // The handle is taken while the object still exists and then outlives it, which gives the
        // test an argument that refers to a removed object.
        removed = gone.ref();
        w.destroy_now(gone);
    });
    Probe& probe = *target->get<Probe>();

    struct Case {
        const char* message;
        Value arg;
        Value received;
    };
    // Most rows hand the argument through unchanged. The others show the conversions: take_nothing
    // drops the 5, take_float turns the whole number 3 into 3.0f, and take_object gets a null
    // pointer for the removed object.
    const std::vector<Case> cases = {
        {"take_nothing", {}, std::monostate{}},
        {"take_nothing", 5, std::monostate{}},
        {"take_bool", true, true},
        {"take_int", -7, -7},
        {"take_float", 2.5f, 2.5f},
        {"take_float", 3, 3.0f},
        {"take_string", std::string("hello"), std::string("hello")},
        {"take_string_ref", std::string("hello"), std::string("hello")},
        {"take_vector", Vec3(1.0f, 2.0f, 3.0f), Vec3(1.0f, 2.0f, 3.0f)},
        {"take_vector_ref", Vec3(1.0f, 2.0f, 3.0f), Vec3(1.0f, 2.0f, 3.0f)},
        {"take_object", other->ref(), other->ref()},
        {"take_object", removed, ObjectRef()},
        {"take_handle", other->ref(), other->ref()},
    };
    for (const Case& k : cases) {
        // Without this reset a row could pass on the value left by the row before: take_string and
        // take_string_ref both expect "hello", so the second would look delivered even if it never
        // ran.
        probe.last = std::string("untouched");
        EXPECT_TRUE(tw.world().send_message(*target, k.message, k.arg)) << k.message;
        EXPECT_TRUE(probe.last == k.received) << k.message << " with argument kind " << k.arg.index();
    }
    // Dropping an unwanted argument, widening an int and passing a removed object must not be
    // logged as mistakes.
    EXPECT_TRUE(tw.log().lines().empty());
}

TEST(EngineMessages, ArgumentOfTheWrongKindIsLoggedAndNotDelivered) {
    struct Case {
        const char* message;
        Value arg;
    };
    // Marks where conversion stops. An int may become a float, but 7.0f does not become an int, 1
    // does not become a bool, text is not parsed, and a missing argument does not become 0.0f.
    const std::vector<Case> cases = {
        {"take_int", std::string("7")},
        {"take_int", 7.0f},
        {"take_bool", 1},
        {"take_float", Value()},
        {"take_vector", 1.0f},
    };
    for (const Case& k : cases) {
        TestWorld tw;
        Object* target = nullptr;
        tw.build([&](World& w) {
            target = &w.create("Target");
            target->add<Probe>();
        });
        target->send_message(k.message, k.arg);
        // The starting value is still there, so the handler did not run even with a default
        // argument.
        EXPECT_TRUE(target->get<Probe>()->last == Value(std::string("untouched"))) << k.message;
        EXPECT_TRUE(tw.logged(std::string("SendMessage ") + k.message + " has a wrong argument for Probe")) << k.message;
    }
}

class Soldier : public Behaviour {
    BC_BEHAVIOUR(Soldier, Behaviour)

public:
    explicit Soldier(Calls& calls) : calls_(calls) {}
    void hit() { calls_.push_back("Soldier::hit"); }
    void reset() { calls_.push_back("Soldier::reset"); }

protected:
    // Protected so that handlers of derived classes can write to the same list.
    Calls& calls_;
};

BC_MESSAGES(Soldier, BC_HANDLER(Soldier, hit), BC_HANDLER(Soldier, reset))

class Officer : public Soldier {
    BC_BEHAVIOUR(Officer, Soldier)

public:
    using Soldier::Soldier;
    // Not virtual: it hides Soldier::hit, so which of the two a message runs depends on the
    // handler tables and not on a virtual call.
    void hit() { calls_.push_back("Officer::hit"); }
    void salute() { calls_.push_back("Officer::salute"); }
};

// Leaves out reset, which must still be found through Soldier's table, while the hit listed here
// takes the place of the one in Soldier.
BC_MESSAGES(Officer, BC_HANDLER(Officer, hit), BC_HANDLER(Officer, salute))

// Declares no table of its own, so it answers with its base's.
class Sergeant : public Officer {
public:
    using Officer::Officer;
};

TEST(EngineMessages, HandlersOfBaseClassesAreInheritedAndCanBeHidden) {
    struct Case {
        const char* kind;
        Calls received;
    };
    // An officer answers hit once, with its own method, and not a second time with Soldier's. A
    // soldier has no salute, so that send adds nothing to its list.
    const std::vector<Case> cases = {
        {"soldier", {"Soldier::hit", "Soldier::reset"}},
        {"officer", {"Officer::hit", "Soldier::reset", "Officer::salute"}},
        {"sergeant", {"Officer::hit", "Soldier::reset", "Officer::salute"}},
    };
    for (const Case& k : cases) {
        Calls calls;
        TestWorld tw;
        Object* target = nullptr;
        tw.build([&](World& w) {
            target = &w.create("Target");
            // Copied into a std::string so that the comparisons below look at the text and not at
            // pointers.
            const std::string kind = k.kind;
            if (kind == "soldier") target->add<Soldier>(calls);
            if (kind == "officer") target->add<Officer>(calls);
            if (kind == "sergeant") target->add<Sergeant>(calls);
        });
        // Receivers are not required, as a soldier has no handler for the last message.
        for (const char* message : {"hit", "reset", "salute"}) target->send_message(message, {}, false);
        EXPECT_EQ(calls, k.received) << k.kind;
    }
}

// Records "ping" like any recorder, then runs its action once.
class PingAction : public Recorder {
    BC_BEHAVIOUR(PingAction, Recorder)

public:
    using Recorder::Recorder;
    // Set by a test after the object is built, so pings sent before that are only recorded.
    std::function<void()> action;

    void ping() {
        Recorder::ping();
        // The action is moved into a local and the member cleared before the call. A ping sent
        // from inside the action therefore does not start it again, and the function being run
        // survives if it destroys this behaviour. Nothing may touch a member after the call.
        if (auto act = std::exchange(action, nullptr)) act();
    }
};

// Lists its own ping so that the message reaches the version that runs the action.
BC_MESSAGES(PingAction, BC_HANDLER(PingAction, ping))

// Answers "pong" only.
class Ponger : public Behaviour {
    BC_BEHAVIOUR(Ponger, Behaviour)

public:
    explicit Ponger(Calls& calls) : calls_(calls) {}
    void pong() { calls_.push_back("ponger:pong"); }

private:
    Calls& calls_;
};

BC_MESSAGES(Ponger, BC_HANDLER(Ponger, pong))

TEST(EngineMessages, ReceiversFollowTheObjectBetweenTwoSendsOfTheSameMessage) {
    // Each change falls between two sends of one message, so a receiver list remembered from the
    // first send and not brought up to date would show in the second.
    struct Case {
        const char* what;
        std::function<void(TestWorld&, Object& target, Calls& calls)> change;
        Calls second_send;
    };
    // Picks the recorder named "b", the second one added in the loop below.
    const auto second = [](Object& t) { return t.get_all<Recorder>()[1]; };
    const std::vector<Case> cases = {
        {"a component without handlers added", [](TestWorld&, Object& t, Calls&) { t.add<Behaviour>(); },
         {"a:ping", "b:ping"}},
        {"a receiver added", [](TestWorld&, Object& t, Calls& calls) { t.add<Recorder>(calls, "c"); },
         {"a:ping", "b:ping", "c:ping"}},
        {"a receiver removed",
         [](TestWorld& tw, Object& t, Calls&) {
             // destroy only takes effect at the end of the frame, so the step is needed before the
             // second send.
             tw.world().destroy(*t.get_all<Recorder>()[0]);
             tw.step();
         },
         {"b:ping"}},
        {"a receiver disabled", [&](TestWorld&, Object& t, Calls&) { second(t)->set_enabled(false); },
         {"a:ping", "b:ping"}},
        {"a receiver disabled and enabled again",
         [&](TestWorld&, Object& t, Calls&) {
             // Disabling does not stop delivery, so neither this nor the row above may drop or
             // move "b".
             second(t)->set_enabled(false);
             second(t)->set_enabled(true);
         },
         {"a:ping", "b:ping"}},
        {"the object deactivated", [](TestWorld&, Object& t, Calls&) { t.set_active(false); }, {}},
        {"the parent deactivated", [](TestWorld&, Object& t, Calls&) { t.transform().parent()->set_active(false); },
         {}},
        {"the object deactivated and activated again",
         [](TestWorld&, Object& t, Calls&) {
             // Coming back must restore both receivers in their old order, not leave the object
             // silent or list one twice.
             t.set_active(false);
             t.set_active(true);
         },
         {"a:ping", "b:ping"}},
    };
    for (const Case& k : cases) {
        Calls calls;
        TestWorld tw;
        Object* target = nullptr;
        tw.build([&](World& w) {
            target = &w.create("Target", &w.create("Parent"));
            target->add<Recorder>(calls, "a");
            target->add<Recorder>(calls, "b");
        });
        tw.world().send_message(*target, "ping");
        // The list was not cleared after the build, hence the filter. This also proves that both
        // receivers were found before the change is made.
        ASSERT_EQ(only(calls, "ping"), (Calls{"a:ping", "b:ping"})) << k.what;
        k.change(tw, *target, calls);
        calls.clear();
        // The result must say whether anyone received the message: false for the two rows with an
        // empty list, true for the others.
        EXPECT_EQ(tw.world().send_message(*target, "ping", {}, false), !k.second_send.empty()) << k.what;
        EXPECT_EQ(only(calls, "ping"), k.second_send) << k.what;
    }
}

// The messages among the recorded calls, in order.
Calls messages(const Calls& calls) {
    Calls out;
    for (const std::string& c : calls) {
        // Keeps pings and pongs in one list, since the cases below depend on how the two
        // interleave.
        if (c.ends_with(":ping") || c.ends_with(":pong")) out.push_back(c);
    }
    return out;
}

TEST(EngineMessages, AHandlerThatChangesItsObjectAffectsOnlyTheRestOfTheDelivery) {
    struct Case {
        const char* what;
        std::function<void(TestWorld&, Object& target, Calls& calls)> action;
        // this_send is what the delivery in progress still does after the first receiver has
        // acted; next_send is who answers one frame later.
        Calls this_send;
        Calls next_send;
    };
    // A delivery stops when its object is removed or deactivated, but otherwise goes on with the
    // receivers it started with. An added one waits for the next send, and one marked for
    // destruction is still served because it exists until the frame ends. A pong sent from the
    // action is delivered at once, so it stands between the first and second pings.
    const std::vector<Case> cases = {
        {"removes the object at once", [](TestWorld& tw, Object& t, Calls&) { tw.world().destroy_now(t); },
         {"first:ping"}, {}},
        {"loads another scene at once",
         [](TestWorld& tw, Object&, Calls&) {
             // The scene must be registered before it can be loaded by name. The target is not
             // kept across scenes, so the load removes it while its handler is still running.
             tw.world().scenes().add("empty", 101, [](World&) {});
             tw.world().load_scene_now("empty");
         },
         {"first:ping"}, {}},
        {"deactivates the object", [](TestWorld&, Object& t, Calls&) { t.set_active(false); }, {"first:ping"}, {}},
        {"adds a receiver", [](TestWorld&, Object& t, Calls& calls) { t.add<Recorder>(calls, "added"); },
         {"first:ping", "second:ping", "third:ping"}, {"first:ping", "second:ping", "third:ping", "added:ping"}},
        {"destroys a later receiver, which goes at the end of the frame",
         [](TestWorld& tw, Object& t, Calls&) { tw.world().destroy(*t.get_all<Recorder>()[1]); },
         {"first:ping", "second:ping", "third:ping"}, {"first:ping", "third:ping"}},
        {"sends the object a message it has not had before",
         [](TestWorld& tw, Object& t, Calls&) { tw.world().send_message(t, "pong"); },
         {"first:ping", "ponger:pong", "second:ping", "third:ping"}, {"first:ping", "second:ping", "third:ping"}},
        {"adds a receiver and sends the same message again",
         [](TestWorld& tw, Object& t, Calls& calls) {
             // The inner send sees the new receiver and the outer one does not. After the outer
             // first:ping, the inner gives first, second, third, added; then the outer resumes
             // with second and third, seven entries in all. The action is already cleared, so the
             // inner first:ping does not recurse.
             t.add<Recorder>(calls, "added");
             tw.world().send_message(t, "ping");
         },
         {"first:ping", "first:ping", "second:ping", "third:ping", "added:ping", "second:ping", "third:ping"},
         {"first:ping", "second:ping", "third:ping", "added:ping"}},
        {"adds a receiver, then sends another message and this one again",
         [](TestWorld& tw, Object& t, Calls& calls) {
             // As above, with a message not sent to this object before coming in between. Looking
             // up its receivers must not disturb the outer delivery, which still resumes with
             // second and third.
             t.add<Recorder>(calls, "added");
             tw.world().send_message(t, "pong");
             tw.world().send_message(t, "ping");
         },
         {"first:ping", "ponger:pong", "first:ping", "second:ping", "third:ping", "added:ping", "second:ping",
          "third:ping"},
         {"first:ping", "second:ping", "third:ping", "added:ping"}},
    };
    for (const Case& k : cases) {
        Calls calls;
        TestWorld tw;
        Object* target = nullptr;
        PingAction* first = nullptr;
        tw.build([&](World& w) {
            target = &w.create("Target");
            first = &target->add<PingAction>(calls, "first");
            target->add<Recorder>(calls, "second");
            target->add<Ponger>(calls);
            target->add<Recorder>(calls, "third");
        });
        // Some actions destroy the target, which would leave the plain pointer dangling; the
        // handle can be asked afterwards.
        const ObjectRef handle = target->ref();
        tw.world().send_message(*target, "ping");  // the receivers are known from here on
        // Set after the first send, so the action runs during the next one.
        first->action = [&] { k.action(tw, *target, calls); };
        calls.clear();
        // True even where the object is gone by the end, since its first receiver did answer.
        EXPECT_TRUE(tw.world().send_message(*target, "ping")) << k.what;
        EXPECT_EQ(messages(calls), k.this_send) << k.what;

        // Lets a deferred destroy take effect before the next send is judged.
        tw.step();
        calls.clear();
        // For a removed object nothing is sent, and the empty list matches its empty next_send. A
        // deactivated object is still found here but has no one to answer.
        if (Object* still = handle.get()) tw.world().send_message(*still, "ping", {}, false);
        EXPECT_EQ(only(calls, "ping"), k.next_send) << k.what;
    }
}

TEST(EngineMessages, ANameIsInternedOnceWhateverItIsWrittenAs) {
    const Msg ping = "ping"_msg;
    EXPECT_EQ(Msg("ping"), ping);
    // Put together at run time, so it can match only by its text and not by the address of a
    // literal.
    EXPECT_EQ(Msg(std::string("pi") + "ng"), ping);
    EXPECT_EQ("ping"_msg, ping);
    EXPECT_EQ(ping.name(), "ping");
    // Near misses: a shorter and a longer name, another case and a leading space must each stay a
    // name of their own.
    for (const char* other : {"pin", "pingg", "Ping", " ping", ""}) {
        EXPECT_FALSE(Msg(other) == ping) << other;
        EXPECT_EQ(Msg(other).name(), other);
    }
    EXPECT_EQ(Msg(), Msg(""));
}

TEST(EngineMessages, AMessageNamedBeforeASceneLoadReachesTheNextScenesReceivers) {
    // Static, so the same interned name is used before and after the scene change below.
    static const Msg ping("ping");
    Calls calls;
    TestWorld tw;
    tw.build([&](World& w) { w.create("Target").add<Recorder>(calls, "old"); }, "one", 101);
    tw.world().send_message(*tw.world().find("Target"), ping);
    // Loads a second scene, which removes the old target; find then returns the new object of the
    // same name.
    tw.build([&](World& w) { w.create("Target").add<Recorder>(calls, "new"); }, "two", 102);
    tw.world().send_message(*tw.world().find("Target"), ping);
    EXPECT_EQ(only(calls, "ping"), (Calls{"old:ping", "new:ping"}));
    // A send that found no receiver would have been logged, so neither send missed.
    EXPECT_TRUE(tw.log().lines().empty());
}

TEST(EngineMessages, BroadcastSkipsDescendantsAHandlerRemoved) {
    Calls calls;
    TestWorld tw;
    Object* root = nullptr;
    Object* doomed = nullptr;
    tw.build([&](World& w) {
        root = &w.create("Root");
        root->add<PingAction>(calls, "root");
        doomed = &w.create("Doomed", root);
        doomed->add<Recorder>(calls, "doomed");
        w.create("Kept", root).add<Recorder>(calls, "kept");
    });
    // The root is served first, so the child disappears after the broadcast has begun and before
    // its turn. The broadcast must pass over it without touching it and still reach the sibling
    // after it.
    root->get<PingAction>()->action = [&] { tw.world().destroy_now(*doomed); };
    calls.clear();
    EXPECT_TRUE(tw.world().broadcast_message(*root, "ping"));
    EXPECT_EQ(only(calls, "ping"), (Calls{"root:ping", "kept:ping"}));
}

}  // namespace
}  // namespace bc
