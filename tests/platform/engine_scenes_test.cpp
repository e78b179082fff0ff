/*
 * Checks how scenes are loaded and how objects are found in them. A scene is registered as a name,
 * a build index and a function that fills the world, and loading it runs that function after the
 * old objects are removed. The tests cover loads that wait for the end of the frame, loads that
 * happen at once inside a hook, and loads that run over several frames. They compare the recorded
 * hooks, the surviving objects and the counts of per-frame calls. The queries at the end must
 * return active objects in creation order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "recorder.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::Calls;
using test::Recorder;
using test::TestWorld;

// Scene "one" (build index 1) holds a recorder and a kept object with a child; scene "two"
// (build index 2) holds another recorder. Starts in "one", one frame in.
struct TwoScenes {
    TwoScenes() {
        World& w = tw.world();
        // The builders capture this and run again on later loads, so the fixture must stay at one
        // address.
        w.scenes().add("one", 1, [this](World& world) {
            world.create("First").add<Recorder>(calls, "first");
            Object& keeper = world.create("Keeper");
            keeper.keep_across_scenes();
            world.create("KeeperChild", &keeper);
        });
        w.scenes().add("two", 2, [this](World& world) { world.create("Second").add<Recorder>(calls, "second"); });
        w.load_scene_now("one");
        tw.step();
        // Drops the entries from waking and from the first frame, so a test sees only what it
        // causes itself.
        calls.clear();
    }

    // Declared before the world so that it outlives the recorders that write to it.
    Calls calls;
    TestWorld tw;
};

TEST(EngineScenes, LoadByNameOrIndexHappensAtTheEndOfTheFrameAndKeepsOnlyKeptObjects) {
    // The same expectations run for a request by name and one by build index.
    const std::vector<std::function<void(World&)>> requests = {
        [](World& w) { w.load_scene("two"); },
        [](World& w) { w.load_scene(2); },
    };
    for (std::size_t i = 0; i < requests.size(); ++i) {
        TwoScenes s;
        World& w = s.tw.world();
        // Handles and not pointers, since the load destroys one of the two objects and the handle
        // can still be tested.
        const ObjectRef keeper = w.find("Keeper")->ref();
        const ObjectRef first = w.find("First")->ref();
        // Moved off 1 so that the reset checked at the end can be seen.
        s.tw.set_time_scale(0.25f);

        requests[i](w);
        EXPECT_EQ(w.scene_name(), "one") << "a load waits for the end of the frame";
        s.tw.step();
        // The old scene gets its whole frame first, update and late_update, and is then torn down;
        // the new one wakes only after that, without an update in the same frame.
        EXPECT_EQ(s.calls, (Calls{"first:update", "first:late_update", "first:on_disable", "first:on_destroy",
                                  "second:awake", "second:on_enable"}))
            << i;
        EXPECT_EQ(w.scene_name(), "two");
        EXPECT_EQ(w.scene_index(), 2);
        EXPECT_FALSE(first);
        // Stops the test here if the object is gone, because the next line goes through the
        // handle.
        ASSERT_TRUE(keeper);
        // The child was never marked as kept itself; it survives because its parent is.
        EXPECT_EQ(keeper->transform().child_count(), 1u);
        EXPECT_NE(w.find("KeeperChild"), nullptr);
        EXPECT_FLOAT_EQ(w.time().scale, 1.0f) << "a scene change resets the time scale";
    }
}

// Leaves things behind while its scene goes: an object from on_disable, a template instance,
// a child of its own object and an object kept across scenes from on_destroy.
class LeavesThingsBehind : public Behaviour {
public:
    explicit LeavesThingsBehind(Calls& calls) : calls_(calls) {}
    // Runs while the scene is being torn down, so the new object is added to a world that is
    // already being emptied.
    void on_disable() override { world().create("MadeInOnDisable").add<Recorder>(calls_, "made"); }
    void on_destroy() override {
        world().instantiate("left", Vec3(0.0f), math::identity());
        // The parent is the object being destroyed at this moment.
        world().create("MadeUnderTheLeaver", &object()).add<Recorder>(calls_, "child");
        Object& kept = world().create("KeptFromOnDestroy");
        // This mark is what separates this object from the others made here: it alone must reach
        // the next scene.
        kept.keep_across_scenes();
        kept.add<Recorder>(calls_, "kept");
    }

private:
    Calls& calls_;
};

TEST(EngineScenes, ObjectsMadeWhileTheOldSceneIsTornDownGoWithIt) {
    TwoScenes s;
    World& w = s.tw.world();
    // Registered under the name that on_destroy instantiates, so the teardown also creates an
    // object through a template.
    w.templates().add("left", [&](World& world) -> Object& {
        Object& o = world.create("Left");
        o.add<Recorder>(s.calls, "left");
        return o;
    });
    w.create("Leaver").add<LeavesThingsBehind>(s.calls);
    // Gives the leaver a normal frame, so that its on_disable and on_destroy run during the load.
    s.tw.step();
    s.calls.clear();

    w.load_scene("two");
    s.tw.step();
    std::vector<std::string> names;
    for (const auto& o : w.objects()) names.push_back(o->name());
    // The list is exact, so a leftover from the old scene would show up. KeptFromOnDestroy stands
    // before Second because it was made during the teardown, before the new scene was built.
    EXPECT_EQ(names, (std::vector<std::string>{"Keeper", "KeeperChild", "KeptFromOnDestroy", "Second"}));
    // What is made for a scene on its way out is never woken, so it goes without hooks of its own.
    EXPECT_EQ(s.calls, (Calls{"first:update", "first:late_update", "first:on_disable", "first:on_destroy", "kept:awake",
                              "kept:on_enable", "second:awake", "second:on_enable"}));
}

TEST(EngineScenes, UnknownSceneIsLoggedAndTheCurrentOneStays) {
    TwoScenes s;
    World& w = s.tw.world();
    // Neither request matches a registered scene. Each must be logged in its own wording, by name
    // or by index, and the frame must end without a teardown.
    w.load_scene("nowhere");
    w.load_scene(42);
    s.tw.step();
    EXPECT_EQ(w.scene_name(), "one");
    EXPECT_NE(w.find("First"), nullptr);
    EXPECT_TRUE(s.tw.logged("Scene 'nowhere' couldn't be loaded"));
    EXPECT_TRUE(s.tw.logged("Scene with build index 42 couldn't be loaded"));
}

TEST(EngineScenes, AsyncLoadClimbsToNineTenthsAndWaitsForPermissionToActivate) {
    TwoScenes s;
    World& w = s.tw.world();
    const auto load = w.load_scene_async("two");
    // Set before the first step, so the load cannot switch scenes when it becomes ready.
    load->allow_scene_activation = false;

    float last = load->progress;
    // Progress may stand still but not fall, and without permission it may not pass 0.9 however
    // many frames go by.
    for (int frame = 0; frame < 60; ++frame) {
        s.tw.step();
        EXPECT_GE(load->progress, last);
        EXPECT_LE(load->progress, 0.9f);
        last = load->progress;
    }
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->is_done);
    // The old scene stays whole while the load is held back.
    EXPECT_EQ(w.scene_name(), "one");
    EXPECT_NE(w.find("First"), nullptr);

    load->allow_scene_activation = true;
    // One frame is enough once permission is given, as the load was already waiting at 0.9.
    s.tw.step();
    EXPECT_TRUE(load->is_done);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(w.scene_name(), "two");
    EXPECT_EQ(w.find("First"), nullptr);
    EXPECT_NE(w.find("Second"), nullptr);
}

// Counts its per-frame hooks.
class HookCounter : public Behaviour {
public:
    int fixed_updates = 0;
    int updates = 0;
    int late_updates = 0;
    int guis = 0;
    void fixed_update() override { ++fixed_updates; }
    void update() override { ++updates; }
    void late_update() override { ++late_updates; }
    void on_gui() override { ++guis; }
};

// The points in a frame from which a scene can be replaced at once; each becomes a run of the test
// below.
enum class SwitchFrom { FixedUpdate, Update, LateUpdate, OnGui, Trigger, Message };

std::string switch_name(SwitchFrom from) {
    switch (from) {
        case SwitchFrom::FixedUpdate: return "FixedUpdate";
        case SwitchFrom::Update: return "Update";
        case SwitchFrom::LateUpdate: return "LateUpdate";
        case SwitchFrom::OnGui: return "OnGui";
        case SwitchFrom::Trigger: return "Trigger";
        case SwitchFrom::Message: return "Message";
    }
    return "";
}

// GoogleTest finds this by argument lookup and prints the name in place of a bare value.
void PrintTo(SwitchFrom from, std::ostream* out) { *out << switch_name(from); }

// Once armed, loads scene "two" at once from where it was told to. The load removes this
// behaviour too, so nothing here touches it afterwards.
class SceneSwitcher : public HookCounter {
    BC_BEHAVIOUR(SceneSwitcher, HookCounter)

public:
    SwitchFrom from = SwitchFrom::Update;
    bool armed = false;

    void fixed_update() override {
        // Counted before the switch, because the switch destroys this object and no member may be
        // touched after it. The other hooks keep the same order.
        HookCounter::fixed_update();
        if (from == SwitchFrom::FixedUpdate) switch_now();
    }
    void update() override {
        HookCounter::update();
        if (from == SwitchFrom::Update) {
            switch_now();
        } else if (from == SwitchFrom::Message && armed) {
            world().send_message(object(), "switch_now");
        }
    }
    void late_update() override {
        HookCounter::late_update();
        if (from == SwitchFrom::LateUpdate) switch_now();
    }
    void on_gui() override {
        HookCounter::on_gui();
        if (from == SwitchFrom::OnGui) switch_now();
    }
    void on_trigger_enter(Collider&) override {
        if (from == SwitchFrom::Trigger) switch_now();
    }
    void switch_now() {
        // Disarms before loading. The write could not come afterwards, as this behaviour no longer
        // exists then, and hooks that arrive while unarmed do nothing.
        if (!std::exchange(armed, false)) return;
        world().load_scene_now("two");
    }
};

BC_MESSAGES(SceneSwitcher, BC_HANDLER(SceneSwitcher, switch_now))

// Scene "one": many counters with a switcher amid them that can move into a trigger zone,
// then counters kept across scenes, made last so a reshuffled list would move them. Scene
// "two": many counters. One fixed step a frame.
class SceneSwitchMidFrame : public ::testing::TestWithParam<SwitchFrom> {
protected:
    static constexpr int count = 100;
    static constexpr float frame = 0.02f;

    void SetUp() override {
        World& w = tw.world();
        w.scenes().add("one", 1, [this](World& world) {
            Object& zone = world.create("Zone");
            // Far along z from where the switcher starts, so no trigger fires until the test moves
            // the switcher here.
            zone.transform().set_position({0.0f, 0.0f, 50.0f});
            zone.add<BoxCollider>(Vec3(2.0f)).set_trigger(true);
            for (int i = 0; i < count; ++i) {
                // With a count of 100 the switcher comes after 50 counters and before the other
                // 50, so the scene goes away with its list half walked.
                if (i == count / 2) {
                    Object& o = world.create("Switcher");
                    // Kinematic, so it stays where it is put until the test moves it.
                    o.add<RigidBody>().set_kinematic(true);
                    o.add<SphereCollider>(0.5f);
                    switcher = &o.add<SceneSwitcher>();
                    switcher->from = GetParam();
                }
                world.create("Counter").add<HookCounter>();
            }
            for (int i = 0; i < count; ++i) {
                Object& o = world.create("Kept");
                o.keep_across_scenes();
                // Plain pointers are enough, since these objects survive the load and are read
                // after it.
                kept.push_back(&o.add<HookCounter>());
            }
        });
        w.scenes().add("two", 2, [this](World& world) {
            // Filled when scene "two" is built, which is in the middle of a frame.
            for (int i = 0; i < count; ++i) arrivals.push_back(&world.create("Arrival").add<HookCounter>());
        });
        w.load_scene_now("one");
    }

    TestWorld tw;
    // Valid only until the switch; the test does not use it after the load.
    SceneSwitcher* switcher = nullptr;
    std::vector<HookCounter*> kept;
    std::vector<HookCounter*> arrivals;
};

TEST_P(SceneSwitchMidFrame, LoadSceneNowLeavesTheRestOfTheFrameIntact) {
    // Two frames unarmed bring each counter to 2 before anything changes.
    tw.step(2, frame);
    switcher->armed = true;
    // Moves it to the middle of the zone, so the next physics step reports the contact and the
    // load runs from inside that report.
    if (GetParam() == SwitchFrom::Trigger) switcher->object().transform().set_position({0.0f, 0.0f, 50.0f});
    tw.step(2, frame);

    World& w = tw.world();
    EXPECT_EQ(w.scene_name(), "two");
    // 100 kept objects and 100 arrivals; zone, switcher and the old counters are gone.
    EXPECT_EQ(w.objects().size(), 2u * count);
    const auto hooks = [](const HookCounter* c) {
        return std::array{c->fixed_updates, c->updates, c->late_updates, c->guis};
    };
    // Counts the counters that differ from the expected four numbers, so one line reports on a
    // hundred of them.
    const auto off = [&](const std::vector<HookCounter*>& counters, std::array<int, 4> expected) {
        return std::count_if(counters.begin(), counters.end(), [&](const HookCounter* c) { return hooks(c) != expected; });
    };
    // Two frames before arming and two after, with one call of each hook per frame: 2 + 2 = 4,
    // wherever the switch fell.
    EXPECT_EQ(off(kept, {4, 4, 4, 4}), 0) << "kept behaviours that missed a hook or had one twice";
    // Must hold before front() is called on the list.
    ASSERT_EQ(arrivals.size(), static_cast<std::size_t>(count));
    const HookCounter* first = arrivals.front();
    // How many updates the arrivals get depends on where in the frame they were made, so no fixed
    // number is asked for. They must have run, have as many late updates and GUI calls as updates,
    // and agree with each other.
    EXPECT_GE(first->updates, 1);
    EXPECT_EQ(first->late_updates, first->updates);
    EXPECT_EQ(first->guis, first->updates);
    EXPECT_EQ(off(arrivals, hooks(first)), 0) << "behaviours of the new scene out of step with each other";
}

// The last argument names each run after its hook, since test names may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EngineScenes, SceneSwitchMidFrame,
                         ::testing::Values(SwitchFrom::FixedUpdate, SwitchFrom::Update, SwitchFrom::LateUpdate,
                                           SwitchFrom::OnGui, SwitchFrom::Trigger, SwitchFrom::Message),
                         [](const auto& info) { return switch_name(info.param); });

TEST(EngineSceneQueries, FindWithTagTakesTheFirstActiveObjectInCreationOrder) {
    TestWorld tw;
    std::vector<Object*> enemies;
    tw.build([&](World& w) {
        // Two ways to be inactive, both made before the real matches: by its own flag here, and
        // through a parent for UnderClosed.
        Object& hidden = w.create("Hidden");
        hidden.set_tag("Enemy");
        hidden.set_active(false);
        Object& closed = w.create("Closed");
        closed.set_active(false);
        w.create("UnderClosed", &closed).set_tag("Enemy");
        w.create("Friend").set_tag("Friend");
        for (const char* name : {"E1", "E2"}) {
            enemies.push_back(&w.create(name));
            enemies.back()->set_tag("Enemy");
        }
    });
    World& w = tw.world();
    EXPECT_EQ(w.find_with_tag("Enemy"), enemies[0]);
    EXPECT_EQ(w.find_all_with_tag("Enemy"), enemies);
    EXPECT_EQ(w.find_with_tag("Nobody"), nullptr);
    EXPECT_TRUE(w.find_all_with_tag("Nobody").empty());

    w.destroy(*enemies[0]);
    tw.step();
    EXPECT_EQ(w.find_with_tag("Enemy"), enemies[1]);

    // The first object is Hidden, which now becomes the newest active match but the oldest by
    // creation.
    w.objects().front()->set_active(true);
    ASSERT_NE(w.find_with_tag("Enemy"), nullptr);
    EXPECT_EQ(w.find_with_tag("Enemy")->name(), "Hidden") << "the first made comes first, whenever it was activated";
    // Hidden and E2: E1 was destroyed and UnderClosed still has an inactive parent.
    EXPECT_EQ(w.find_all_with_tag("Enemy").size(), 2u);
}

// The search keeps creation order whatever order the tags were given in, follows retags both
// ways, and still finds the untagged, which it does not keep lists of.
TEST(EngineSceneQueries, FindWithTagFollowsRetagsInCreationOrder) {
    TestWorld tw;
    std::vector<Object*> made;
    tw.build([&](World& w) {
        for (const char* name : {"A", "B", "C", "D"}) made.push_back(&w.create(name));
    });
    World& w = tw.world();
    // Tagged in the order D, B, C, while the search must answer B, C, D.
    made[3]->set_tag("Enemy");
    made[1]->set_tag("Enemy");
    made[2]->set_tag("Enemy");
    EXPECT_EQ(w.find_all_with_tag("Enemy"), (std::vector<Object*>{made[1], made[2], made[3]}));

    made[1]->set_tag("dead");
    EXPECT_EQ(w.find_with_tag("Enemy"), made[2]);
    EXPECT_EQ(w.find_all_with_tag("dead"), std::vector<Object*>{made[1]});
    made[1]->set_tag("Enemy");
    EXPECT_EQ(w.find_with_tag("Enemy"), made[1]) << "back in its place by creation, not at the end";

    // Going back to "Untagged" must take C off the Enemy list and make it findable among the
    // untagged, like A, which was never given a tag.
    made[2]->set_tag("Untagged");
    EXPECT_EQ(w.find_all_with_tag("Enemy"), (std::vector<Object*>{made[1], made[3]}));
    const std::vector<Object*> untagged = w.find_all_with_tag("Untagged");
    // Counted one object at a time, so other untagged objects in the world would not upset the
    // check.
    EXPECT_EQ(std::count(untagged.begin(), untagged.end(), made[2]), 1);
    EXPECT_EQ(std::count(untagged.begin(), untagged.end(), made[0]), 1);

    w.destroy(*made[1]);
    tw.step();
    EXPECT_EQ(w.find_all_with_tag("Enemy"), std::vector<Object*>{made[3]});
    // Made last and therefore listed last, after a destroy has shortened the list.
    Object& late = w.create("Late");
    late.set_tag("Enemy");
    EXPECT_EQ(w.find_all_with_tag("Enemy"), (std::vector<Object*>{made[3], &late}));
}

class Sentry : public Behaviour {};
// Derived so that a search for Sentry must also return it.
class Sniper : public Sentry {};

TEST(EngineSceneQueries, FindAllReturnsBehavioursOfActiveObjectsInCreationOrder) {
    TestWorld tw;
    std::vector<Sentry*> expected;
    tw.build([&](World& w) {
        expected.push_back(&w.create("A").add<Sentry>());
        Object& inactive = w.create("Inactive");
        inactive.add<Sentry>();
        inactive.set_active(false);
        Object& b = w.create("B");
        // Sits on an active object but is no Sentry, so the search must step over it.
        b.add<Behaviour>();
        // Added before the plain Sentry on the same object, so the order within one object is
        // checked too.
        expected.push_back(&b.add<Sniper>());
        expected.push_back(&b.add<Sentry>());
    });
    EXPECT_EQ(tw.world().find_all<Sentry>(), expected);
    // The search does not work downwards: a plain Sentry is not returned as a Sniper.
    EXPECT_EQ(tw.world().find_all<Sniper>().size(), 1u);
    EXPECT_EQ(tw.world().find_first<Sentry>(), expected.front());
}

}  // namespace
}  // namespace bc
