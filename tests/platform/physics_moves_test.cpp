#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

// Physics catches up only with what moved since the last query; each case here is one way a
// pose could be left behind. A ray must hit where an object is now, never where it was.

namespace bc {
namespace {

constexpr float dt = 0.02f;  // frames of one fixed step each

// An empty scene; each test places unit boxes and looks down on them from above.
class PhysicsMoves : public ::testing::Test {
protected:
    void SetUp() override {
        tw.build([](World&) {});
        physics = &tw.world().system<Physics>();
    }

    Object& box(const std::string& name, const Vec3& local_position, Object* parent = nullptr) {
        Object& o = tw.world().create(name, parent);
        o.transform().set_local_position(local_position);
        o.add<BoxCollider>();
        return o;
    }

    std::optional<RaycastHit> down(float x, float z, bool triggers = true) const {
        return physics->raycast({x, 50.0f, z}, -math::up, 100.0f, Physics::all_layers, triggers);
    }

    std::string seen(float x, float z) const {
        const auto hit = down(x, z);
        return hit ? hit->object->name() : "nothing";
    }

    std::string seen(const Object& o) const { return seen(o.transform().position().x, o.transform().position().z); }

    test::TestWorld tw;
    Physics* physics = nullptr;
};

TEST_F(PhysicsMoves, AMoveTurnOrScaleOfAnAncestorCarriesEveryColliderBelowIt) {
    Object& base = tw.world().create("Base");
    Object& arm = tw.world().create("Arm", &base);  // no collider of its own
    arm.transform().set_local_position({10.0f, 0.0f, 0.0f});
    Object& left = box("Left", {-2.0f, 0.0f, 0.0f}, &arm);
    Object& right = box("Right", {2.0f, 0.0f, 0.0f}, &arm);
    EXPECT_EQ(seen(8.0f, 0.0f), "Left");
    EXPECT_EQ(seen(12.0f, 0.0f), "Right");

    // Two moves between queries: the last one counts.
    base.transform().set_position({0.0f, 0.0f, 5.0f});
    base.transform().set_position({0.0f, 0.0f, 20.0f});
    EXPECT_EQ(seen(8.0f, 0.0f), "nothing");
    EXPECT_EQ(seen(8.0f, 20.0f), "Left");
    EXPECT_EQ(seen(12.0f, 20.0f), "Right");

    arm.transform().set_local_euler_angles({0.0f, 90.0f, 0.0f});
    EXPECT_EQ(seen(8.0f, 20.0f), "nothing");
    EXPECT_EQ(seen(left), "Left");
    EXPECT_EQ(seen(right), "Right");
    EXPECT_NEAR(glm::length(left.transform().position() - Vec3(8.0f, 0.0f, 20.0f)), 2.0f * std::sqrt(2.0f), 1e-4f);

    base.transform().set_local_scale(Vec3(3.0f));
    const auto top = down(left.transform().position().x, left.transform().position().z);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->object, &left);
    EXPECT_NEAR(top->point.y, 1.5f, 1e-3f) << "three times the unit box";
}

TEST_F(PhysicsMoves, CollidersAddedEnabledOrRemovedAfterAMoveAreWhereTheirObjectIsNow) {
    Object& crate = box("Crate", Vec3(0.0f));
    auto& collider = *crate.get<BoxCollider>();
    EXPECT_EQ(seen(0.0f, 0.0f), "Crate");

    // Moved while switched off, between two queries and before any.
    collider.set_enabled(false);
    crate.transform().set_position({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(seen(5.0f, 0.0f), "nothing");
    crate.transform().set_position({10.0f, 0.0f, 0.0f});
    collider.set_enabled(true);
    EXPECT_EQ(seen(0.0f, 0.0f), "nothing");
    EXPECT_EQ(seen(5.0f, 0.0f), "nothing");
    EXPECT_EQ(seen(10.0f, 0.0f), "Crate");

    // A collider added to an object that moved since the last query.
    Object& late = tw.world().create("Late");
    late.transform().set_position({20.0f, 0.0f, 0.0f});
    EXPECT_EQ(seen(20.0f, 0.0f), "nothing");
    late.transform().set_position({25.0f, 0.0f, 0.0f});
    late.add<BoxCollider>();
    EXPECT_EQ(seen(25.0f, 0.0f), "Late");

    // Moved, then removed before anything looked: nothing is left where it was or went.
    Object& holder = tw.world().create("Holder");
    Object& child = box("Child", {30.0f, 0.0f, 0.0f}, &holder);
    EXPECT_EQ(seen(child), "Child");
    child.transform().set_position({35.0f, 0.0f, 0.0f});
    crate.transform().set_position({40.0f, 0.0f, 0.0f});
    tw.world().destroy_now(holder);
    tw.world().destroy_now(crate);
    for (float x : {10.0f, 30.0f, 35.0f, 40.0f}) EXPECT_EQ(seen(x, 0.0f), "nothing") << x;
    EXPECT_EQ(seen(25.0f, 0.0f), "Late");
}

TEST_F(PhysicsMoves, AnObjectMovedWhileInactiveIsHitWhereItIsOnceActiveAgain) {
    Object& squad = tw.world().create("Squad");
    Object& soldier = box("Soldier", Vec3(0.0f), &squad);
    EXPECT_EQ(seen(0.0f, 0.0f), "Soldier");

    squad.set_active(false);
    squad.transform().set_position({0.0f, 0.0f, 10.0f});
    soldier.transform().set_local_scale(Vec3(2.0f));
    EXPECT_EQ(seen(0.0f, 10.0f), "nothing");
    squad.set_active(true);
    EXPECT_EQ(seen(0.0f, 0.0f), "nothing");
    const auto hit = down(0.0f, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &soldier);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f) << "scaled while away";

    // Moved, then put away before any query saw the move.
    squad.transform().set_position({0.0f, 0.0f, 20.0f});
    squad.set_active(false);
    EXPECT_EQ(seen(0.0f, 20.0f), "nothing");
    EXPECT_EQ(seen(0.0f, 10.0f), "nothing");
    squad.set_active(true);
    EXPECT_EQ(seen(0.0f, 20.0f), "Soldier");
}

TEST_F(PhysicsMoves, ReparentingTakesACollidersPoseAndBodyFromItsNewParentAtOnce) {
    Object& cart = tw.world().create("Cart");
    RigidBody& body = cart.add<RigidBody>();
    body.set_kinematic(true);
    cart.add<BoxCollider>();
    Object& crate = box("Crate", {5.0f, 0.0f, 0.0f});
    EXPECT_EQ(seen(0.0f, 0.0f), "Cart");

    // Joining the body rebuilds it: both its colliders answer the very next query.
    crate.transform().set_parent(&cart);
    auto hit = down(5.0f, 0.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate);
    EXPECT_EQ(hit->rigidbody, &body);
    EXPECT_EQ(seen(0.0f, 0.0f), "Cart");

    cart.transform().set_position({0.0f, 0.0f, 10.0f});
    EXPECT_EQ(seen(5.0f, 0.0f), "nothing");
    EXPECT_EQ(seen(5.0f, 10.0f), "Crate");
    crate.transform().set_local_position({-5.0f, 0.0f, 0.0f});
    EXPECT_EQ(seen(5.0f, 10.0f), "nothing");
    EXPECT_EQ(seen(-5.0f, 10.0f), "Crate") << "moved within its body";

    // Leaving without keeping its world pose: its local pose is now a world one.
    crate.transform().set_parent(nullptr, false);
    hit = down(-5.0f, 0.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_EQ(seen(-5.0f, 10.0f), "nothing");

    // Between two static holders: only the new one carries it.
    Object& first = tw.world().create("First");
    Object& second = tw.world().create("Second");
    crate.transform().set_parent(&first);
    EXPECT_EQ(seen(-5.0f, 0.0f), "Crate");
    crate.transform().set_parent(&second);
    first.transform().set_position({0.0f, 0.0f, 30.0f});
    EXPECT_EQ(seen(-5.0f, 0.0f), "Crate");
    second.transform().set_position({0.0f, 0.0f, 40.0f});
    EXPECT_EQ(seen(-5.0f, 40.0f), "Crate");
    EXPECT_EQ(seen(-5.0f, 30.0f), "nothing");
}

TEST_F(PhysicsMoves, ABodyMovedByTheSimulationIsHitWhereItIsWithWhatHangsBelowIt) {
    Object& ball = box("Ball", {0.0f, 40.0f, 0.0f});
    RigidBody& body = ball.add<RigidBody>();
    Object& aura = tw.world().create("Aura", &ball);
    aura.add<SphereCollider>(2.0f).set_trigger(true);

    constexpr int steps = 50;
    tw.step(steps, dt);
    // Bullet integrates velocity first, so after n steps the drop is g dt^2 n (n + 1) / 2:
    // the written-back poses did not count as teleports along the way.
    const float y = 40.0f - 9.81f * dt * dt * steps * (steps + 1) / 2.0f;
    EXPECT_NEAR(ball.transform().position().y, y, 1e-2f);
    EXPECT_NEAR(body.velocity().y, -9.81f * dt * steps, 1e-3f);

    const auto solid = down(0.0f, 0.0f, false);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->object, &ball);
    EXPECT_NEAR(solid->point.y, y + 0.5f, 2e-2f);
    const auto trigger = down(0.0f, 0.0f);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->object, &aura);
    EXPECT_NEAR(trigger->point.y, y + 2.0f, 2e-2f);
}

TEST_F(PhysicsMoves, ABodyAtRestOnTheFloorGoesToSleep) {
    Object& floor = tw.world().create("Floor");
    floor.transform().set_position({0.0f, -0.5f, 0.0f});
    floor.add<BoxCollider>(Vec3(20.0f, 1.0f, 20.0f));
    Object& crate = box("Crate", {0.0f, 0.6f, 0.0f});
    RigidBody& body = crate.add<RigidBody>();

    // Bullet stops a body that has rested for two seconds; its own pose written back to the
    // object each step must not keep waking it as a move by game code would.
    tw.step(200, dt);
    EXPECT_EQ(body.velocity(), Vec3(0.0f));
    const Vec3 resting = crate.transform().position();
    tw.step(50, dt);
    EXPECT_EQ(crate.transform().position(), resting);

    // A game move wakes it, and it falls from there.
    crate.transform().set_position({0.0f, 3.0f, 0.0f});
    tw.step(5, dt);
    EXPECT_LT(body.velocity().y, -0.5f);
}

TEST(PhysicsMovesScenes, AfterASceneLoadRaysSeeTheNewSceneAndTheKeptObjectsWhereTheyAreNow) {
    test::TestWorld tw;
    tw.build([](World& w) {
        w.create("Old").add<BoxCollider>();
        Object& keeper = w.create("Keeper");
        keeper.keep_across_scenes();
        keeper.transform().set_position({20.0f, 0.0f, 0.0f});
        keeper.add<BoxCollider>();
    });
    Physics& physics = tw.world().system<Physics>();
    const auto seen = [&](float x) {
        const auto hit = physics.raycast({x, 50.0f, 0.0f}, -math::up, 100.0f);
        return hit ? hit->object->name() : std::string("nothing");
    };
    EXPECT_EQ(seen(0.0f), "Old");
    EXPECT_EQ(seen(20.0f), "Keeper");

    tw.world().scenes().add("next", 101, [](World& w) {
        Object& fresh = w.create("New");
        fresh.transform().set_position({5.0f, 0.0f, 0.0f});
        fresh.add<BoxCollider>();
        w.find("Keeper")->transform().set_position({25.0f, 0.0f, 0.0f});
    });
    tw.world().load_scene_now("next");
    EXPECT_EQ(seen(0.0f), "nothing");
    EXPECT_EQ(seen(5.0f), "New");
    EXPECT_EQ(seen(20.0f), "nothing");
    EXPECT_EQ(seen(25.0f), "Keeper");
}

}  // namespace
}  // namespace bc
