#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "recorder.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::Calls;
using test::GuiRecorder;
using test::Recorder;
using test::TestWorld;

TEST(EngineDestroy, DelayedDestroyRemovesTheObjectAndItsChildrenAtTheEndOfTheFrameItEnds) {
    Calls calls;
    TestWorld tw;
    Object* parent = nullptr;
    Object* child = nullptr;
    tw.build([&](World& w) {
        parent = &w.create("Parent");
        parent->add<Recorder>(calls, "p");
        child = &w.create("Child", parent);
        child->add<Recorder>(calls, "c");
    });
    const ObjectRef parent_ref = parent->ref();
    const ObjectRef child_ref = child->ref();
    const Ref<Recorder> child_recorder = child->get<Recorder>()->ref<Recorder>();
    parent->get<Recorder>()->invoke("ping", 1.0f);

    tw.world().destroy(*parent, 0.5f);
    tw.step(29);
    EXPECT_TRUE(parent_ref && child_ref);

    calls.clear();
    tw.step();
    EXPECT_EQ(calls, (Calls{"p:update", "c:update", "p:late_update", "c:late_update", "p:on_disable", "c:on_disable",
                            "p:on_destroy", "c:on_destroy"}));
    EXPECT_FALSE(parent_ref);
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(child_recorder);
    EXPECT_TRUE(tw.world().objects().empty());

    calls.clear();
    tw.step(60);  // the delayed call to the removed behaviour is dropped
    EXPECT_EQ(calls, Calls{});
}

// Destroys its own object during its second update.
class SelfDestroyer : public Recorder {
public:
    using Recorder::Recorder;
    void update() override {
        Recorder::update();
        if (++updates_ == 2) world().destroy(object());
    }

private:
    int updates_ = 0;
};

TEST(EngineDestroy, ObjectDestroyedInUpdateStillGetsThatFramesLateUpdate) {
    Calls calls;
    TestWorld tw;
    tw.build([&](World& w) {
        w.create("Bullet").add<SelfDestroyer>(calls, "bullet");
        w.create("Other").add<Recorder>(calls, "other");
    });
    tw.step();
    calls.clear();
    tw.step();
    EXPECT_EQ(calls, (Calls{"bullet:update", "other:update", "bullet:late_update", "other:late_update",
                            "bullet:on_disable", "bullet:on_destroy"}));
    EXPECT_EQ(tw.world().find("Bullet"), nullptr);
    ASSERT_NE(tw.world().find("Other"), nullptr);
}

// Destroys its own object from on_gui once told to.
class GuiSelfDestroyer : public GuiRecorder {
public:
    using GuiRecorder::GuiRecorder;
    bool armed = false;
    void on_gui() override {
        GuiRecorder::on_gui();
        if (armed) world().destroy(object());
    }
};

TEST(EngineDestroy, ObjectDestroyedInOnGuiIsRemovedAtTheEndOfThatFrame) {
    Calls calls;
    TestWorld tw;
    GuiSelfDestroyer* doomed = nullptr;
    tw.build([&](World& w) {
        doomed = &w.create("Doomed").add<GuiSelfDestroyer>(calls, "doomed");
        w.create("Other").add<GuiRecorder>(calls, "other");
    });
    tw.step();
    const ObjectRef handle = doomed->object().ref();
    doomed->armed = true;
    calls.clear();
    tw.step();
    EXPECT_EQ(calls, (Calls{"doomed:update", "other:update", "doomed:late_update", "other:late_update", "doomed:on_gui",
                            "other:on_gui", "doomed:on_disable", "doomed:on_destroy"}));
    EXPECT_FALSE(handle);
}

// On its way out, destroys another object from on_disable and another behaviour from on_destroy.
class TakesOthersAlong : public GuiRecorder {
public:
    using GuiRecorder::GuiRecorder;
    ObjectRef object_to_take;
    Ref<Behaviour> behaviour_to_take;
    void on_disable() override {
        GuiRecorder::on_disable();
        if (Object* o = object_to_take.get()) world().destroy(*o);
    }
    void on_destroy() override {
        GuiRecorder::on_destroy();
        if (Behaviour* b = behaviour_to_take.get()) world().destroy(*b);
    }
};

TEST(EngineDestroy, WhatARemovalsHooksDestroyGoesInTheSameRemovals) {
    Calls calls;
    TestWorld tw;
    TakesOthersAlong* first = nullptr;
    tw.build([&](World& w) {
        first = &w.create("First").add<TakesOthersAlong>(calls, "first");
        Object& taken = w.create("Taken");
        taken.add<GuiRecorder>(calls, "taken");
        Object& shared = w.create("Shared");
        GuiRecorder& taken_behaviour = shared.add<GuiRecorder>(calls, "taken_behaviour");
        shared.add<GuiRecorder>(calls, "kept");
        first->object_to_take = taken.ref();
        first->behaviour_to_take = taken_behaviour.ref<Behaviour>();
    });
    tw.step();
    tw.world().destroy(first->object());
    calls.clear();
    tw.step();
    std::erase_if(calls, [](const std::string& c) { return c.find("update") != std::string::npos; });
    EXPECT_EQ(calls, (Calls{"first:on_disable", "first:on_destroy", "taken:on_disable", "taken:on_destroy",
                            "taken_behaviour:on_disable", "taken_behaviour:on_destroy", "kept:on_gui"}));
}

// Each time it goes, leaves a copy of itself that it destroys at once.
class EndlessHeir : public Behaviour {
public:
    explicit EndlessHeir(int& made) : made_(made) {}
    void on_destroy() override {
        ++made_;
        world().destroy(world().create("Heir").add<EndlessHeir>(made_).object());
    }

private:
    int& made_;
};

TEST(EngineDestroy, RemovalsThatKeepMakingNewOnesHoldUpNeitherAFrameNorTheWorldsEnd) {
    int made = 0;
    TestWorld tw;
    Object* first = nullptr;
    tw.build([&](World& w) { first = &w.create("Heir").add<EndlessHeir>(made).object(); });
    tw.world().destroy(*first);
    tw.step(3);
    EXPECT_EQ(made, 6) << "objects made while removals run go in the next round of removals";
    EXPECT_EQ(tw.world().objects().size(), 1u);
}

TEST(EngineDestroy, OnlyHooksThatMatchWhatTheObjectWentThroughRun) {
    struct Case {
        const char* what;
        bool created_active;
        bool deactivated_later;
        Calls last_hooks;
    };
    const std::vector<Case> cases = {
        {"active", true, false, {"r:on_disable", "r:on_destroy"}},
        {"woken, then made inactive", true, true, {"r:on_destroy"}},
        {"never active", false, false, {}},
    };
    for (const Case& k : cases) {
        Calls calls;
        TestWorld tw;
        Object* object = nullptr;
        tw.build([&](World& w) {
            object = &w.create("Object");
            object->add<Recorder>(calls, "r");
            object->set_active(k.created_active);
        });
        if (k.deactivated_later) object->set_active(false);
        tw.step();
        calls.clear();
        tw.world().destroy(*object);
        tw.step();
        std::erase_if(calls, [](const std::string& c) { return c.find("update") != std::string::npos; });
        EXPECT_EQ(calls, k.last_hooks) << k.what;
        EXPECT_TRUE(tw.world().objects().empty()) << k.what;
    }
}

TEST(EngineDestroy, DestroyingABehaviourLeavesItsObjectAndTheOtherComponents) {
    Calls calls;
    TestWorld tw;
    Object* object = nullptr;
    Recorder* doomed = nullptr;
    tw.build([&](World& w) {
        object = &w.create("Object");
        doomed = &object->add<Recorder>(calls, "doomed");
        object->add<Recorder>(calls, "kept");
    });
    tw.step();
    const Ref<Recorder> handle = doomed->ref<Recorder>();
    tw.world().destroy(*doomed, 0.1f);
    tw.step(5);
    EXPECT_TRUE(handle);

    calls.clear();
    tw.step();
    EXPECT_EQ(calls, (Calls{"doomed:update", "kept:update", "doomed:late_update", "kept:late_update",
                            "doomed:on_disable", "doomed:on_destroy"}));
    EXPECT_FALSE(handle);
    ASSERT_EQ(object->get_all<Recorder>().size(), 1u);
    EXPECT_EQ(object->get<Recorder>()->name(), "kept");

    calls.clear();
    tw.step();
    EXPECT_EQ(calls, (Calls{"kept:update", "kept:late_update"}));
    EXPECT_TRUE(object->send_message("ping"));
    EXPECT_EQ(calls.back(), "kept:ping");
}

// A behaviour destroyed alone leaves its object's list at the frame's end, also when its
// object goes in the same frame, and whatever other objects go with it.
TEST(EngineDestroy, BehavioursDestroyedAloneLeaveTheListsOfObjectsThatStay) {
    Calls calls;
    TestWorld tw;
    std::vector<Object*> made;
    tw.build([&](World& w) {
        for (const char* name : {"Stays", "Goes", "Other"}) {
            made.push_back(&w.create(name));
            made.back()->add<Recorder>(calls, std::string(name) + "1");
            made.back()->add<Recorder>(calls, std::string(name) + "2");
        }
    });
    World& w = tw.world();
    const ObjectRef goes = made[1]->ref();
    w.destroy(*made[0]->get<Recorder>());
    w.destroy(*made[1]->get<Recorder>());
    w.destroy(*made[1]);
    w.destroy(*made[2]);
    tw.step();
    EXPECT_FALSE(goes);
    ASSERT_EQ(made[0]->components().size(), 1u);
    EXPECT_EQ(made[0]->get<Recorder>()->name(), "Stays2");
    calls.clear();
    tw.step();
    EXPECT_EQ(calls, (Calls{"Stays2:update", "Stays2:late_update"}));
}

TEST(EngineDestroy, ObjectsLeftAfterRemovalsAnywhereStayInCreationOrder) {
    struct Case {
        const char* what;
        std::vector<int> removed;  // in the order they go
    };
    const std::vector<Case> cases = {
        {"from the front", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"from the back", {11, 10, 9, 8, 7, 6, 5}},
        {"from both ends in turn", {0, 11, 1, 10, 2, 9, 3}},
        {"from the middle out", {5, 6, 4, 7, 3, 8, 2, 9}},
        {"every third", {0, 3, 6, 9}},
        {"all", {3, 0, 11, 1, 2, 10, 4, 5, 9, 6, 8, 7}},
    };
    for (const Case& k : cases) {
        TestWorld tw;
        std::vector<ObjectRef> made;
        tw.build([&](World& w) {
            for (int i = 0; i < 12; ++i) made.push_back(w.create("o" + std::to_string(i)).ref());
        });
        std::vector<std::string> expected;
        for (int i = 0; i < 12; ++i) {
            if (std::find(k.removed.begin(), k.removed.end(), i) == k.removed.end()) {
                expected.push_back("o" + std::to_string(i));
            }
        }
        for (int i : k.removed) tw.world().destroy_now(*made[static_cast<std::size_t>(i)]);
        tw.world().create("late");
        expected.push_back("late");

        std::vector<std::string> names;
        for (const auto& o : tw.world().objects()) names.push_back(o->name());
        EXPECT_EQ(names, expected) << k.what;
        for (const std::string& name : expected) EXPECT_NE(tw.world().find(name), nullptr) << k.what << ": " << name;
        for (int i : k.removed) EXPECT_FALSE(made[static_cast<std::size_t>(i)]) << k.what << ": o" << i;
    }
}

}  // namespace
}  // namespace bc
