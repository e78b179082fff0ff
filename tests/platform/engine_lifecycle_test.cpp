/*
 * Pins down the order in which a world runs the hooks of its behaviours. Recorders append strings
 * such as "a1:awake" to one shared Calls list, and a test compares that whole list, so a missing,
 * extra or misplaced hook fails it. Scenes are wired inside TestWorld::build, which holds hooks
 * back until the builder returns; step then runs frames, and the list is cleared between phases so
 * that each comparison covers one phase. Where a test has a Calls list, it is declared before the
 * TestWorld, so it is destroyed after the world whose recorders write to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/world.h"
#include "recorder.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::Calls;
using test::GuiRecorder;
using test::only;
using test::Recorder;
using test::TestWorld;

TEST(EngineLifecycle, SceneLoadWakesEachBehaviourAndStartsAllBeforeTheFirstUpdate) {
    Calls calls;
    TestWorld tw;
    tw.build([&](World& w) {
        Object& a = w.create("A");
        a.add<Recorder>(calls, "a1");
        a.add<Recorder>(calls, "a2");
        w.create("B").add<Recorder>(calls, "b");
        EXPECT_TRUE(calls.empty()) << "hooks ran before the builder finished wiring";
    });
    // Waking goes behaviour by behaviour: a1 gets awake and on_enable before a2 gets awake. An
    // awake therefore can't count on later behaviours having woken, though the whole scene is
    // already wired.
    EXPECT_EQ(calls, (Calls{"a1:awake", "a1:on_enable", "a2:awake", "a2:on_enable", "b:awake", "b:on_enable"}));

    calls.clear();
    tw.step();
    // Each phase finishes for the whole scene before the next begins, so b has started by the time
    // a1 gets its first update.
    EXPECT_EQ(calls, (Calls{"a1:start", "a2:start", "b:start", "a1:update", "a2:update", "b:update", "a1:late_update",
                            "a2:late_update", "b:late_update"}));

    calls.clear();
    tw.step();
    EXPECT_EQ(calls, (Calls{"a1:update", "a2:update", "b:update", "a1:late_update", "a2:late_update", "b:late_update"}));
}

TEST(EngineLifecycle, OneFrameRunsFixedStepsThenUpdateThenLateUpdateThenGui) {
    Calls calls;
    TestWorld tw;
    tw.build([&](World& w) { w.create("A").add<GuiRecorder>(calls, "a", true); });
    calls.clear();
    tw.step(1, 0.02f);  // exactly one fixed step
    // start comes before the fixed step too, so a fixed_update can rely on what start set up.
    EXPECT_EQ(calls, (Calls{"a:start", "a:fixed_update", "a:update", "a:late_update", "a:on_gui"}));
}

// Instantiates the "spawned" template from its first update.
class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    // The base call comes first because it records "p:update", which the template below expects as
    // the last entry when it runs. The flag limits the spawning to one instance; without it every
    // later frame would add another.
    void update() override {
        Recorder::update();
        if (spawned_) return;
        spawned_ = true;
        world().instantiate("spawned", Vec3(1.0f, 2.0f, 3.0f), math::identity());
    }

private:
    bool spawned_ = false;
};

TEST(EngineLifecycle, InstanceMadeInUpdateWakesAtOnceAndStartsNextFrame) {
    Calls calls;
    TestWorld tw;
    // The template's body runs at instantiate, not here. It reads calls.back(), which needs a
    // non-empty list; the entry that Spawner::update has just recorded guarantees that.
    tw.world().templates().add("spawned", [&](World& w) -> Object& {
        Object& o = w.create("Spawned");
        o.add<Recorder>(calls, "s");
        EXPECT_EQ(calls.back(), "p:update") << "the template woke before it was wired";
        return o;
    });
    tw.build([&](World& w) { w.create("Spawner").add<Spawner>(calls, "p"); });
    calls.clear();

    tw.step();
    // The instance wakes inside the instantiate call, hence between p:update and p:late_update.
    // Not having started, it gets neither update nor late_update in this frame.
    EXPECT_EQ(calls, (Calls{"p:start", "p:update", "s:awake", "s:on_enable", "p:late_update"}));

    calls.clear();
    tw.step();
    // The pending start runs ahead of every update of the new frame, even that of the older p.
    EXPECT_EQ(calls, (Calls{"s:start", "p:update", "s:update", "p:late_update", "s:late_update"}));

    Object* spawned = tw.world().find("Spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(math::approx(spawned->transform().position(), Vec3(1.0f, 2.0f, 3.0f)));
}

TEST(EngineLifecycle, ActivationRunsEnableAndDisableWhereActiveInHierarchyChanges) {
    // P -> C -> G; C holds a second, disabled recorder d; G is made inactive.
    Calls calls;
    TestWorld tw;
    Object* p = nullptr;
    Object* c = nullptr;
    Object* g = nullptr;
    Recorder* d = nullptr;
    tw.build([&](World& w) {
        p = &w.create("P");
        p->add<Recorder>(calls, "p");
        c = &w.create("C", p);
        c->add<Recorder>(calls, "c");
        d = &c->add<Recorder>(calls, "d");
        // Disabling d while building lets it awake with its object but holds back on_enable. G,
        // made inactive below, holds back even the awake of g.
        d->set_enabled(false);
        g = &w.create("G", c);
        g->add<Recorder>(calls, "g");
        g->set_active(false);
    });
    EXPECT_EQ(calls, (Calls{"p:awake", "p:on_enable", "c:awake", "c:on_enable", "d:awake"}));
    // Uses up the starts of p and c, so that the later one-frame case expects start from d and g
    // alone.
    tw.step();

    struct Case {
        const char* what;
        std::function<void()> act;
        Calls expected;
    };
    // The cases share one tree and run in order, each from the state the one before left, so
    // moving or removing a row changes what later rows should expect. For example, "parent on"
    // gives only p:on_enable because the row before it switched C off. Hooks follow the effective
    // state: switching C off under an inactive P records nothing.
    const std::vector<Case> cases = {
        {"parent off", [&] { p->set_active(false); }, {"p:on_disable", "c:on_disable"}},
        {"child off under an inactive parent", [&] { c->set_active(false); }, {}},
        {"parent on, child still off", [&] { p->set_active(true); }, {"p:on_enable"}},
        {"child on", [&] { c->set_active(true); }, {"c:on_enable"}},
        {"object made inactive, first activation", [&] { g->set_active(true); }, {"g:awake", "g:on_enable"}},
        {"disabled behaviour enabled", [&] { d->set_enabled(true); }, {"d:on_enable"}},
        {"whole tree off", [&] { p->set_active(false); }, {"p:on_disable", "c:on_disable", "d:on_disable", "g:on_disable"}},
        {"whole tree on", [&] { p->set_active(true); }, {"p:on_enable", "c:on_enable", "d:on_enable", "g:on_enable"}},
        {"one frame: start only where it never ran", [&] { tw.step(); },
         {"d:start", "g:start", "p:update", "c:update", "d:update", "g:update", "p:late_update", "c:late_update",
          "d:late_update", "g:late_update"}},
        {"moved out from under an inactive parent", [&] {
             // Switching P off records on_disable for the tree, so the case clears the list itself
             // to leave only the effect of the move. G is still active in its own right and was
             // held off by P, so becoming a root enables it without a second awake.
             p->set_active(false);
             calls.clear();
             g->transform().set_parent(nullptr);
         },
         {"g:on_enable"}},
    };
    for (const Case& k : cases) {
        calls.clear();
        k.act();
        EXPECT_EQ(calls, k.expected) << k.what;
    }
}

// Every per-frame hook calls the base first, as overrides often do, then counts.
class CallsTheBase : public Behaviour {
public:
    int fixed_updates = 0;
    int updates = 0;
    int late_updates = 0;
    int guis = 0;

    void fixed_update() override {
        // The base hook may be reached from an override like this one. Reaching it must not be
        // taken as a sign that the class lacks the hook, or the behaviour would drop out of later
        // frames.
        Behaviour::fixed_update();
        ++fixed_updates;
    }
    void update() override {
        Behaviour::update();
        ++updates;
    }
    void late_update() override {
        Behaviour::late_update();
        ++late_updates;
    }
    void on_gui() override {
        Behaviour::on_gui();
        ++guis;
    }
};

// Overrides nothing itself: its hooks are those of the class between it and Behaviour.
class UpdatesThroughItsBase : public CallsTheBase {};

TEST(EngineLifecycle, OverridesThatCallTheBaseHookStayInTheFrameLoop) {
    TestWorld tw;
    CallsTheBase* direct = nullptr;
    UpdatesThroughItsBase* derived = nullptr;
    tw.build([&](World& w) {
        direct = &w.create("Direct").add<CallsTheBase>();
        derived = &w.create("Derived").add<UpdatesThroughItsBase>();
    });
    tw.step(3, 0.02f);  // one fixed step a frame
    // A behaviour dropped after its first base call would stop at 1 instead of 3. The derived
    // class must give the same counts, although it declares no hooks of its own.
    for (const CallsTheBase* b : std::vector<const CallsTheBase*>{direct, derived}) {
        EXPECT_EQ(b->fixed_updates, 3);
        EXPECT_EQ(b->updates, 3);
        EXPECT_EQ(b->late_updates, 3);
        EXPECT_EQ(b->guis, 3);
    }
}

// Tries to run a frame from inside one.
class Restepper : public Behaviour {
public:
    void update() override { world().step(0.02f); }
};

TEST(EngineLifecycle, AFrameCannotBeRunFromInsideAFrame) {
    TestWorld tw;
    tw.build([](World& w) { w.create("Restepper").add<Restepper>(); });
    // The nested step throws inside update, and the exception passes out through the outer frame
    // to the test.
    EXPECT_THROW(tw.step(), std::logic_error);
    // The outer frame counts although it was cut short; the refused inner one doesn't, or this
    // would read 2.
    EXPECT_EQ(tw.world().time().frame, 1);
    // With the object inactive its update no longer runs, so the next step isn't refused again.
    tw.world().objects().front()->set_active(false);
    tw.step();
    EXPECT_EQ(tw.world().time().frame, 2) << "the refusal leaves the world able to go on";
}

TEST(EngineLifecycle, DisabledBehaviourAwakesButGetsNoEnableStartOrUpdates) {
    Calls calls;
    TestWorld tw;
    Recorder* r = nullptr;
    tw.build([&](World& w) {
        r = &w.create("A").add<Recorder>(calls, "r");
        r->set_enabled(false);
    });
    tw.step(3);
    EXPECT_EQ(calls, (Calls{"r:awake"}));

    calls.clear();
    r->set_enabled(true);
    tw.step();
    // on_enable comes from set_enabled itself, while start waits for the first frame in which the
    // behaviour is enabled.
    EXPECT_EQ(calls, (Calls{"r:on_enable", "r:start", "r:update", "r:late_update"}));
}

TEST(EngineLifecycle, ActivationInsideABuildWaitsForTheBuildToEnd) {
    // A builder may hide a panel and show it again before it has wired the panel's references.
    Calls calls;
    TestWorld tw;
    tw.build([&](World& w) {
        Object& panel = w.create("Panel");
        panel.set_active(false);
        panel.add<Recorder>(calls, "panel");
        // Showing the panel again must not wake it on the spot. The wake stays pending until build
        // returns, and then happens once, with no trace of the hiding.
        panel.set_active(true);
        EXPECT_TRUE(calls.empty()) << "hooks ran before the builder finished wiring";
    });
    EXPECT_EQ(calls, (Calls{"panel:awake", "panel:on_enable"}));
}

// Runs its action once, from the first update after it was given one.
class UpdateAction : public GuiRecorder {
public:
    using GuiRecorder::GuiRecorder;
    std::function<void()> action;
    void update() override {
        GuiRecorder::update();
        // Emptying action before the call makes it run once, so the second frame of a case shows
        // lasting effects and not a repeat. The local act keeps the callable alive while it runs.
        if (auto act = std::exchange(action, nullptr)) act();
    }
};

TEST(EngineLifecycle, WhatAnUpdateChangesHoldsForTheRestOfTheFrameAndTheNext) {
    // a, b and c update in that order; c has started and been disabled since.
    struct Scene {
        // These pointers own nothing. A case that destroys b leaves s.b unusable, so nothing may
        // read it after the action has run.
        UpdateAction* a = nullptr;
        GuiRecorder* b = nullptr;
        GuiRecorder* c = nullptr;
    };
    struct Case {
        const char* what;
        std::function<void(World&, Scene&, Calls&)> action;
        Calls frame;
        Calls next_frame;
    };
    const Calls a_only{"a:update", "a:late_update", "a:on_gui"};
    const Calls a_and_b{"a:update", "b:update", "a:late_update", "b:late_update", "a:on_gui", "b:on_gui"};
    // frame is the frame in which a's update runs the action, next_frame the one after. A
    // behaviour that started earlier, like c, joins the same frame once enabled, whereas a new
    // one, like n, wakes at once but waits for its start in the next. destroy_now takes b out
    // before its update; destroy lets b finish update and late_update and removes it before
    // on_gui.
    const std::vector<Case> cases = {
        {"disables a later behaviour", [](World&, Scene& s, Calls&) { s.b->set_enabled(false); },
         {"a:update", "b:on_disable", "a:late_update", "a:on_gui"}, a_only},
        {"deactivates a later object", [](World&, Scene& s, Calls&) { s.b->object().set_active(false); },
         {"a:update", "b:on_disable", "a:late_update", "a:on_gui"}, a_only},
        {"enables a later behaviour that started before", [](World&, Scene& s, Calls&) { s.c->set_enabled(true); },
         {"a:update", "c:on_enable", "b:update", "c:update", "a:late_update", "b:late_update", "c:late_update",
          "a:on_gui", "b:on_gui", "c:on_gui"},
         {"a:update", "b:update", "c:update", "a:late_update", "b:late_update", "c:late_update", "a:on_gui",
          "b:on_gui", "c:on_gui"}},
        {"disables itself", [](World&, Scene& s, Calls&) { s.a->set_enabled(false); },
         {"a:update", "a:on_disable", "b:update", "b:late_update", "b:on_gui"},
         {"b:update", "b:late_update", "b:on_gui"}},
        {"removes a later object at once", [](World& w, Scene& s, Calls&) { w.destroy_now(s.b->object()); },
         {"a:update", "b:on_disable", "b:on_destroy", "a:late_update", "a:on_gui"}, a_only},
        {"destroys a later behaviour, which goes at the end of the frame",
         [](World& w, Scene& s, Calls&) { w.destroy(*s.b); },
         {"a:update", "b:update", "a:late_update", "b:late_update", "b:on_disable", "b:on_destroy", "a:on_gui"},
         a_only},
        {"makes a behaviour", [](World& w, Scene&, Calls& calls) { w.create("N").add<GuiRecorder>(calls, "n"); },
         {"a:update", "n:awake", "n:on_enable", "b:update", "a:late_update", "b:late_update", "a:on_gui",
          "b:on_gui"},
         {"n:start", "a:update", "b:update", "n:update", "a:late_update", "b:late_update", "n:late_update",
          "a:on_gui", "b:on_gui", "n:on_gui"}},
    };
    for (const Case& k : cases) {
        Calls calls;
        TestWorld tw;
        Scene s;
        tw.build([&](World& w) {
            s.a = &w.create("A").add<UpdateAction>(calls, "a");
            s.b = &w.create("B").add<GuiRecorder>(calls, "b");
            s.c = &w.create("C").add<GuiRecorder>(calls, "c");
        });
        // Gets the starts out of the way, so that c counts as started when it is disabled next and
        // no case has to list starts for a, b or c.
        tw.step();
        s.c->set_enabled(false);
        // The lambda holds references to this iteration's locals, which is sound because the step
        // below runs it within the same iteration.
        s.a->action = [&] { k.action(tw.world(), s, calls); };
        calls.clear();
        tw.step();
        EXPECT_EQ(calls, k.frame) << k.what;
        calls.clear();
        tw.step();
        EXPECT_EQ(calls, k.next_frame) << k.what;
    }
}

TEST(EngineLifecycle, BehavioursRemovedOverSeveralFramesLeaveTheOthersInTheirHooks) {
    Calls calls;
    TestWorld tw;
    std::vector<GuiRecorder*> r;
    tw.build([&](World& w) {
        for (const char* name : {"r0", "r1", "r2", "r3", "r4", "r5"}) {
            r.push_back(&w.create(name).add<GuiRecorder>(calls, name));
        }
    });
    tw.step();
    // Removes two behaviours with a survivor between and after them, which would expose a removal
    // that skips or drops a neighbour. The vector r keeps its size, so its indexes still match the
    // names.
    tw.world().destroy(*r[1]);
    tw.world().destroy(*r[3]);
    tw.step();
    tw.world().destroy(*r[4]);
    calls.clear();
    tw.step();
    // r4 was marked between frames, yet still gets this frame's late_update, since destroy takes
    // effect only after that phase.
    EXPECT_EQ(only(calls, "late_update"), (Calls{"r0:late_update", "r2:late_update", "r4:late_update", "r5:late_update"}));
    EXPECT_EQ(only(calls, "on_destroy"), Calls{"r4:on_destroy"});
    calls.clear();
    tw.step();
    // The survivors keep their creation order in each phase, with r5 unharmed by the removal of r4
    // just before it.
    EXPECT_EQ(calls, (Calls{"r0:update", "r2:update", "r5:update", "r0:late_update", "r2:late_update",
                            "r5:late_update", "r0:on_gui", "r2:on_gui", "r5:on_gui"}));
}

}  // namespace
}  // namespace bc
