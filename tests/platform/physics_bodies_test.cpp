/*
 * Steps a real physics world and compares bodies with hand-worked motion. The fixture starts from
 * an empty scene, and the tests add boxes, capsules or triangle meshes, apply forces or move
 * transforms, then step and read back position and velocity. Since a frame equals one fixed step,
 * expected values follow from counting steps. The later tests are about which body a collider
 * belongs to, and they query it by raycast, often with no step in between, so changes to bodies
 * and parents must show at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace bc {
namespace {

constexpr float dt = 0.02f;  // frames of one fixed step each

// Compares each axis by itself; an eps of 0 asks for equality, as the gravity check does.
void expect_near(const Vec3& actual, const Vec3& expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// An empty scene; each test places what it needs.
class PhysicsBodies : public ::testing::Test {
protected:
    void SetUp() override {
        tw.build([](World&) {});
        // Fetched after the build, from the world the test will use.
        physics = &tw.world().system<Physics>();
    }

    // The default box is a 1 m cube, so a body placed at y = 0.5 stands on the floor without
    // falling first.
    RigidBody& body_at(const std::string& name, const Vec3& position, float mass = 1.0f) {
        Object& o = tw.world().create(name);
        o.transform().set_position(position);
        o.add<BoxCollider>();
        return o.add<RigidBody>(mass);
    }

    void floor() {
        Object& o = tw.world().create("Floor");
        // Half of the 1 m height below zero, which puts the top face at y = 0.
        o.transform().set_position({0.0f, -0.5f, 0.0f});
        o.add<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    }

    test::TestWorld tw;
    Physics* physics = nullptr;
};

TEST_F(PhysicsBodies, GravityPullsDynamicBodiesUnlessTurnedOffOrKinematic) {
    RigidBody& falling = body_at("Falling", {0.0f, 100.0f, 0.0f});
    RigidBody& floating = body_at("Floating", {5.0f, 100.0f, 0.0f});
    floating.set_use_gravity(false);
    RigidBody& kinematic = body_at("Kinematic", {10.0f, 100.0f, 0.0f});
    kinematic.set_kinematic(true);

    // Fifty steps are one second. The drop is 9.81 * 0.0004 * 1275, about 5.003 m, where the
    // continuous formula would give 4.905; the tolerance of 0.01 tells the two apart.
    tw.step(50, dt);
    // Bullet integrates velocity first, so after n steps the drop is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(falling.transform().position().y, 100.0f - 9.81f * dt * dt * 50.0f * 51.0f / 2.0f, 1e-2f);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    expect_near(floating.transform().position(), {5.0f, 100.0f, 0.0f}, 1e-5f);
    expect_near(kinematic.transform().position(), {10.0f, 100.0f, 0.0f}, 1e-5f);

    // New gravity must reach bodies already in the scene. Over the next second it adds 2 m/s along
    // z, while the falling body keeps its old 9.81 m/s down because nothing slows it.
    physics->set_gravity({0.0f, 0.0f, 2.0f});
    floating.set_use_gravity(true);
    tw.step(50, dt);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f) << "no more fall";
    EXPECT_NEAR(falling.velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(floating.velocity().z, 2.0f, 1e-3f);
    expect_near(physics->gravity(), {0.0f, 0.0f, 2.0f}, 0.0f);
}

TEST_F(PhysicsBodies, ForceModesChangeVelocityAsTheirNamesSay) {
    struct Case {
        const char* what;
        ForceMode mode;
        // With 2 kg: the force gives 10 * 0.02 / 2 = 0.1 m/s, the impulse 5 and the velocity
        // change 10.
        float expected;  // velocity after one step of a 2 kg body pushed by 10
    };
    const std::vector<Case> cases{
        {"force over one step", ForceMode::Force, 10.0f * dt / 2.0f},
        {"impulse", ForceMode::Impulse, 10.0f / 2.0f},
        {"velocity change ignores mass", ForceMode::VelocityChange, 10.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // x grows before it is used, so each body starts 5 m beyond the previous one's start, and
        // those still drifting don't reach it in these few steps.
        RigidBody& body = body_at(c.what, {x += 5.0f, 0.0f, 0.0f}, 2.0f);
        body.set_use_gravity(false);
        tw.step(1, dt);
        body.add_force({10.0f, 0.0f, 0.0f}, c.mode);
        tw.step(1, dt);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
        // No new push is given, so an unchanged speed shows that the force was dropped after its
        // step.
        tw.step(1, dt);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << "a force lasts one step";
    }
}

TEST_F(PhysicsBodies, DragSlowsABodyDown) {
    RigidBody& body = body_at("Body", Vec3(0.0f));
    body.set_use_gravity(false);
    body.set_velocity({10.0f, 0.0f, 0.0f});
    body.set_drag(5.0f);
    tw.step(10, dt);
    // Each step keeps 1 - 5 * 0.02 = 0.9 of the speed, so ten steps leave 10 * 0.9^10, about 3.49
    // m/s. Smooth exponential decay would leave 3.68.
    EXPECT_NEAR(body.velocity().x, 10.0f * std::pow(1.0f - 5.0f * dt, 10.0f), 1e-3f);
}

TEST_F(PhysicsBodies, ExplosionPushesAwayWithFalloffAndNothingBeyondItsRadius) {
    struct Case {
        Vec3 position;
        float expected_speed;  // 100 N over one step on 1 kg, times 1 - distance / 5
    };
    const std::vector<Case> cases{
        {{1.0f, 0.0f, 0.0f}, 100.0f * dt * 0.8f},
        {{0.0f, 0.0f, -4.0f}, 100.0f * dt * 0.2f},
        {{0.0f, 6.0f, 0.0f}, 0.0f},
    };
    std::vector<RigidBody*> bodies;
    for (const Case& c : cases) {
        bodies.push_back(&body_at("Body", c.position));
        bodies.back()->set_use_gravity(false);
    }
    tw.step(1, dt);
    // The default mode is a force over one step: 100 * 0.02 = 2 m/s at the centre for 1 kg, so 1.6
    // at 1 m and 0.4 at 4 m.
    for (RigidBody* b : bodies) b->add_explosion_force(100.0f, Vec3(0.0f), 5.0f);
    tw.step(1, dt);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(glm::length(v), cases[i].expected_speed, 1e-3f);
        // The body out of range has no velocity, and normalizing a zero vector would give NaN, so
        // its direction is not compared.
        if (cases[i].expected_speed > 0.0f) expect_near(glm::normalize(v), glm::normalize(cases[i].position), 1e-4f);
    }
}

TEST_F(PhysicsBodies, ExplosionUpwardsModifierLiftsFromBelowTheBlast) {
    RigidBody& body = body_at("Body", {3.0f, 0.0f, 0.0f});
    body.set_use_gravity(false);
    tw.step(1, dt);
    // The modifier of 3 lowers the centre for the direction alone. Falloff still uses the 3 m to
    // the true centre; measured from the lowered point it would be 4.24 m and leave about 58 %.
    body.add_explosion_force(10.0f, Vec3(0.0f), 10.0f, 3.0f, ForceMode::Impulse);
    tw.step(1, dt);
    // From (0, -3, 0) to the body: 45 degrees up; 3 m out of 10 leaves 70 % of 10 N s.
    expect_near(body.velocity(), Vec3(1.0f, 1.0f, 0.0f) * (7.0f / std::sqrt(2.0f)), 1e-3f);
}

TEST_F(PhysicsBodies, FreezeRotationKeepsABodyUprightWhenStruckOffCentre) {
    floor();
    RigidBody& frozen = body_at("Frozen", {0.0f, 0.5f, 0.0f});
    frozen.set_freeze_rotation(true);
    RigidBody& free = body_at("Free", {5.0f, 0.5f, 0.0f});
    tw.step(5, dt);
    // Both get the same kick, so the free body serves as the control: its turn of over 10 degrees
    // proves the kick was strong enough to tip a body that isn't frozen.
    for (RigidBody* b : {&frozen, &free}) {
        b->add_torque({0.0f, 0.0f, 5.0f}, ForceMode::Impulse);
        b->set_angular_velocity({0.0f, 3.0f, 0.0f});
    }
    tw.step(30, dt);
    EXPECT_NEAR(math::angle(frozen.transform().rotation(), math::identity()), 0.0f, 1e-3f);
    expect_near(frozen.angular_velocity(), Vec3(0.0f), 1e-6f);
    EXPECT_GT(math::angle(free.transform().rotation(), math::identity()), 10.0f);
}

TEST_F(PhysicsBodies, KinematicBodiesFollowTheirObjectAndSweepWithMovePosition) {
    floor();
    RigidBody& pusher = body_at("Pusher", {-3.0f, 0.5f, 0.0f});
    pusher.set_kinematic(true);
    RigidBody& crate = body_at("Crate", {0.0f, 0.5f, 0.0f});
    tw.step(5, dt);

    pusher.transform().set_position({-3.0f, 0.5f, 5.0f});
    tw.step(1, dt);
    // The body covered 5 m in that step, yet it reports no speed, so a teleport doesn't fling what
    // it lands beside.
    EXPECT_NEAR(glm::length(pusher.velocity()), 0.0f, 1e-4f) << "setting the position teleports";

    pusher.transform().set_position({-3.0f, 0.5f, 0.0f});
    tw.step(1, dt);
    // Unlike the teleport, this target is reached during the next step, and the distance counts as
    // motion: 0.1 m in 0.02 s is 5 m/s.
    pusher.move_position({-2.9f, 0.5f, 0.0f});
    tw.step(1, dt);
    expect_near(pusher.transform().position(), {-2.9f, 0.5f, 0.0f}, 1e-5f);
    EXPECT_NEAR(pusher.velocity().x, 0.1f / dt, 1e-3f);

    for (int i = 0; i < 60; ++i) {
        // Each target builds on the position just reached, so the step must write the pose back to
        // the transform. Sixty moves of 0.05 m lead from -2.9 to 0.1.
        pusher.move_position(pusher.transform().position() + Vec3(0.05f, 0.0f, 0.0f));
        tw.step(1, dt);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.1f, 1e-3f);
    // The pusher's front face ends at x = 0.6, which puts the centre of a touching crate at about
    // 1.1; 0.9 leaves room for slight overlap.
    EXPECT_GT(crate.transform().position().x, 0.9f) << "pushed ahead of the pusher";
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f) << "gravity does not move it";
}

TEST_F(PhysicsBodies, CollidersOnChildrenMoveWithTheBodyAndScaleApplies) {
    floor();
    Object& soldier = tw.world().create("Soldier");
    soldier.transform().set_position({0.0f, 5.0f, 0.0f});
    soldier.transform().set_local_scale(Vec3(2.0f));
    Object& legs = tw.world().create("Legs", &soldier);
    legs.transform().set_local_position({0.0f, -0.5f, 0.0f});
    legs.add<CapsuleCollider>(0.25f, 1.0f);  // 1 m tall at scale 1, so 2 m
    RigidBody& body = soldier.add<RigidBody>(70.0f);
    body.set_freeze_rotation(true);
    // The collider finds its body on an ancestor, here the parent.
    EXPECT_EQ(legs.get<CapsuleCollider>()->attached_rigidbody(), &body);

    // Three seconds are ample for the 3 m fall and for coming to rest.
    tw.step(150, dt);
    // The capsule's bottom is 1 m (scaled) below the legs, which are 1 m below the soldier.
    EXPECT_NEAR(soldier.transform().position().y, 2.0f, 0.05f);
    const auto hit = physics->raycast({0.0f, 10.0f, 0.0f}, -math::up, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, &body);
    // The legs rest at y = 1 and the scaled capsule reaches 1 m above them.
    EXPECT_NEAR(hit->point.y, 2.0f, 0.05f);
    const Bounds b = legs.get<CapsuleCollider>()->bounds();
    EXPECT_NEAR(b.size().y, 2.0f, 1e-3f);
    // Width is twice the radius times the scale: 2 * 0.25 * 2 = 1 m.
    EXPECT_NEAR(b.size().x, 1.0f, 1e-3f);

    // Without its body the capsule stays where it is, a static collider.
    body.set_enabled(false);
    EXPECT_EQ(legs.get<CapsuleCollider>()->attached_rigidbody(), nullptr);
    soldier.transform().set_position({0.0f, 8.0f, 0.0f});
    // In 0.4 s a live body would drop about 0.8 m, so staying at 8 shows that the disabled one no
    // longer drives the object.
    tw.step(20, dt);
    EXPECT_NEAR(soldier.transform().position().y, 8.0f, 1e-5f);
    ASSERT_TRUE(physics->raycast({0.0f, 20.0f, 0.0f}, -math::up, 20.0f));
}

TEST_F(PhysicsBodies, ATriangleMeshIsLeftOutOfADynamicBodyButJoinsAKinematicOne) {
    Object& raft = tw.world().create("Raft");
    RigidBody& body = raft.add<RigidBody>();
    body.set_use_gravity(false);
    // One flat triangle at y = 0 around the origin, right under the rays cast below.
    raft.add<MeshCollider>(std::vector<Vec3>{{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}},
                           std::vector<std::uint32_t>{0, 1, 2});
    EXPECT_TRUE(tw.logged("MeshCollider on 'Raft' is a triangle mesh and cannot move with the dynamic body of 'Raft'"));
    // The mesh is left out altogether; it does not stay behind as a static collider.
    EXPECT_FALSE(physics->raycast({0.0f, 5.0f, 0.0f}, -math::up, 10.0f));

    // Switching to kinematic has to reconsider the mesh that was refused earlier, without it being
    // added again.
    body.set_kinematic(true);
    const auto hit = physics->raycast({0.0f, 5.0f, 0.0f}, -math::up, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, &body);
    raft.transform().set_position({0.0f, 2.0f, 0.0f});
    // No step has run since the move, so the query itself must see the new pose: from y = 5 down
    // to 2 is 3 m.
    EXPECT_NEAR(physics->raycast({0.0f, 5.0f, 0.0f}, -math::up, 10.0f)->distance, 3.0f, 1e-3f);
}

TEST_F(PhysicsBodies, ALeftOutMeshStaysOutWhileMovedUnderItsBodyAndJoinsTheSceneOnceMovedAway) {
    Object& raft = tw.world().create("Raft");
    raft.add<RigidBody>().set_use_gravity(false);
    Object& frame = tw.world().create("Frame", &raft);
    // The deck sits two levels below the body, so both the refusal and the later release must work
    // through an object in between.
    Object& deck = tw.world().create("Deck", &frame);
    deck.add<MeshCollider>(std::vector<Vec3>{{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}},
                           std::vector<std::uint32_t>{0, 1, 2});
    EXPECT_FALSE(physics->raycast({0.0f, 5.0f, 0.0f}, -math::up, 10.0f));

    // Moving the mesh updates its pose, and that update must not slip it into the scene while the
    // dynamic body is still above it.
    deck.transform().set_local_position({0.0f, 1.0f, 0.0f});
    EXPECT_FALSE(physics->raycast({0.0f, 5.0f, 0.0f}, -math::up, 10.0f)) << "still under the dynamic body";

    // Only its parent leaves the body; the mesh's own pose is unchanged.
    frame.transform().set_parent(nullptr);
    const auto hit = physics->raycast({0.0f, 5.0f, 0.0f}, -math::up, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &deck);
    // Free of the body, it becomes a static collider, at y = 1 and so 4 m below the ray's start.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

// The box's own parent never changes, so the change has to reach it from further up the tree. A
// collider that watched only its own transform would stay attached to the cart.
TEST_F(PhysicsBodies, AColliderLeavesItsBodyWhenItsParentIsMovedFromTheBodyToTheRoot) {
    Object& cart = tw.world().create("Cart");
    RigidBody& body = cart.add<RigidBody>();
    body.set_kinematic(true);
    Object& frame = tw.world().create("Frame", &cart);
    Object& box = tw.world().create("Box", &frame);
    box.add<BoxCollider>();
    auto hit = physics->raycast({0.0f, 5.0f, 0.0f}, -math::up, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, &body);

    // Every local pose stays as it was; only the parent of the frame changes.
    frame.transform().set_parent(nullptr);
    hit = physics->raycast({0.0f, 5.0f, 0.0f}, -math::up, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, nullptr);
    // The collider's own answer has to agree with what the ray reported.
    EXPECT_EQ(box.get<BoxCollider>()->attached_rigidbody(), nullptr);
}

TEST_F(PhysicsBodies, SettingADynamicBodysPositionTeleportsItAndItFallsOnFromThere) {
    RigidBody& body = body_at("Body", {0.0f, 10.0f, 0.0f});
    tw.step(10, dt);
    body.transform().set_position({3.0f, 50.0f, 0.0f});
    // Read after the teleport, which leaves the velocity alone: ten steps of fall give about -1.96
    // m/s. The next step makes that -2.16 and moves the body by 0.043 m, to about y = 49.957.
    const float speed = body.velocity().y;
    tw.step(1, dt);
    EXPECT_NEAR(body.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body.transform().position().y, 50.0f + (speed - 9.81f * dt) * dt, 1e-4f);
}

}  // namespace
}  // namespace bc
