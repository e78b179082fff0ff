#include <gtest/gtest.h>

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

TEST(EngineMessages, DeliveredInComponentOrderToEnabledAndDisabledBehaviours) {
    Calls calls;
    TestWorld tw;
    Object* target = nullptr;
    tw.build([&](World& w) {
        target = &w.create("Target");
        target->add<Recorder>(calls, "first");
        target->add<Behaviour>();
        target->add<Recorder>(calls, "disabled").set_enabled(false);
        target->add<Recorder>(calls, "last");
    });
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

    parent->set_active(false);
    calls.clear();
    EXPECT_FALSE(child->send_message("ping", {}, false));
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
    for (const Case& k : {Case{true, 1}, Case{false, 0}}) {
        Calls calls;
        TestWorld tw;
        Object* target = nullptr;
        tw.build([&](World& w) {
            target = &w.create("Target");
            target->add<Recorder>(calls, "r");
        });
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
    Value last = std::string("untouched");

    void take_nothing() { last = std::monostate{}; }
    void take_bool(bool v) { last = v; }
    void take_int(int v) { last = v; }
    void take_float(float v) { last = v; }
    void take_string(std::string v) { last = v; }
    void take_string_ref(const std::string& v) { last = v; }
    void take_vector(Vec3 v) { last = v; }
    void take_vector_ref(const Vec3& v) { last = v; }
    void take_object(Object* v) { last = v ? v->ref() : ObjectRef(); }
    void take_handle(ObjectRef v) { last = v; }
};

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
        removed = gone.ref();
        w.destroy_now(gone);
    });
    Probe& probe = *target->get<Probe>();

    struct Case {
        const char* message;
        Value arg;
        Value received;
    };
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
        probe.last = std::string("untouched");
        EXPECT_TRUE(tw.world().send_message(*target, k.message, k.arg)) << k.message;
        EXPECT_TRUE(probe.last == k.received) << k.message << " with argument kind " << k.arg.index();
    }
    EXPECT_TRUE(tw.log().lines().empty());
}

TEST(EngineMessages, ArgumentOfTheWrongKindIsLoggedAndNotDelivered) {
    struct Case {
        const char* message;
        Value arg;
    };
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
    Calls& calls_;
};

BC_MESSAGES(Soldier, BC_HANDLER(Soldier, hit), BC_HANDLER(Soldier, reset))

class Officer : public Soldier {
    BC_BEHAVIOUR(Officer, Soldier)

public:
    using Soldier::Soldier;
    void hit() { calls_.push_back("Officer::hit"); }
    void salute() { calls_.push_back("Officer::salute"); }
};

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
            const std::string kind = k.kind;
            if (kind == "soldier") target->add<Soldier>(calls);
            if (kind == "officer") target->add<Officer>(calls);
            if (kind == "sergeant") target->add<Sergeant>(calls);
        });
        for (const char* message : {"hit", "reset", "salute"}) target->send_message(message, {}, false);
        EXPECT_EQ(calls, k.received) << k.kind;
    }
}

}  // namespace
}  // namespace bc
