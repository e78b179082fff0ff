/*
 * Casts rays and overlap spheres into small scenes and checks which collider answers, at what
 * distance, and with what normal and rigid body. The fixture builds a row of three boxes along +Z,
 * and most tests query that row through forward and compare names through name_of. The mesh and
 * cylinder tests build a world of their own. Expected numbers follow from box centres and half
 * sizes, so changing the row means working them out again. One test alone calls step itself; the
 * others query what the scene setup and their own changes left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace bc {
namespace {

// Passed as a range, for a ray that has no end.
constexpr float inf = std::numeric_limits<float>::infinity();

// Turns a miss into the word "nothing", so one string comparison covers both hit and miss. No
// object in these scenes may take that name.
std::string name_of(const std::optional<RaycastHit>& hit) { return hit ? hit->object->name() : "nothing"; }

// Down the +Z axis from the origin: a unit box on layer 0 at z=5, a trigger box on layer 1 at
// z=10 and a unit box on layer 2 at z=20. The near faces are at 4.5, 9.5 and 19.5.
class PhysicsRaycast : public ::testing::Test {
protected:
    // The callback fills the object pointers while the scene is being built, so they are set
    // before any test body runs.
    void SetUp() override {
        tw.build([this](World& w) {
            near = &place(w, "Near", 0, 5.0f);
            zone = &place(w, "Zone", 1, 10.0f);
            zone->get<BoxCollider>()->set_trigger(true);
            far = &place(w, "Far", 2, 20.0f);
        });
        physics = &tw.world().system<Physics>();
    }

    // Layer and position are set before the collider is added. With no size given the box is one
    // unit deep, which puts its near face at z - 0.5.
    static Object& place(World& w, const std::string& name, int layer, float z) {
        Object& o = w.create(name);
        o.set_layer(layer);
        o.transform().set_position({0.0f, 0.0f, z});
        o.add<BoxCollider>();
        return o;
    }

    // The ray starts at the origin and runs along +Z, so the distance of a hit equals the z of its
    // point. Triggers count as hits unless the caller passes false.
    std::optional<RaycastHit> forward(float range = 100.0f, std::uint32_t mask = Physics::all_layers,
                                      bool triggers = true) const {
        return physics->raycast(Vec3(0.0f), math::forward, range, mask, triggers);
    }

    test::TestWorld tw;
    // Borrowed from the world inside tw, like the three objects below, and so valid no longer than
    // that world.
    Physics* physics = nullptr;
    Object* near = nullptr;
    // The one trigger of the row, between two solid boxes, so skipping triggers changes the answer
    // as soon as Near is masked out.
    Object* zone = nullptr;
    Object* far = nullptr;
};

TEST_F(PhysicsRaycast, NearestHitHonoursTheLayerMaskTheRangeAndTriggers) {
    // A row whose expected name is "nothing" ends at the name check, so its distance is never
    // compared.
    struct Case {
        const char* what;
        std::uint32_t mask;
        float range;
        bool triggers;
        std::string expected;
        float distance;
    };
    const std::uint32_t all = Physics::all_layers;
    // The ranges 4.49 and 4.51 straddle the face at 4.5 instead of meeting it, so rounding cannot
    // decide the result. Clearing bit 0 removes Near and leaves Zone at 9.5; skipping triggers as
    // well leaves Far at 19.5.
    const std::vector<Case> cases{
        {"nearest of several", all, 100.0f, true, "Near", 4.5f},
        {"near layer masked out, trigger next", all & ~layer_bit(0), 100.0f, true, "Zone", 9.5f},
        {"triggers skipped", all & ~layer_bit(0), 100.0f, false, "Far", 19.5f},
        {"only the far layer", layer_bit(2), 100.0f, true, "Far", 19.5f},
        {"two layers, nearest of them", layer_bit(1) | layer_bit(2), 100.0f, true, "Zone", 9.5f},
        {"only the trigger's layer, triggers skipped", layer_bit(1), 100.0f, false, "nothing", 0.0f},
        {"a layer nobody is on", layer_bit(3), 100.0f, true, "nothing", 0.0f},
        {"no layers", 0u, 100.0f, true, "nothing", 0.0f},
        {"range ends just short of the first face", all, 4.49f, true, "nothing", 0.0f},
        {"range reaches just past the first face", all, 4.51f, true, "Near", 4.5f},
        {"range ends short of the far box", layer_bit(2), 19.0f, true, "nothing", 0.0f},
        {"unbounded range", layer_bit(2), inf, true, "Far", 19.5f},
        {"zero range", all, 0.0f, true, "nothing", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = forward(c.range, c.mask, c.triggers);
        ASSERT_EQ(name_of(hit), c.expected);
        // An expected miss has passed by now, and the checks below would read through an empty
        // optional.
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        // The normal points back against the ray, which is -Z on a near face.
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit->object_ref.get(), hit->object);
        EXPECT_EQ(&hit->collider->object(), hit->object);
        // None of the three boxes has a RigidBody on it or above it, so the hit reports no body.
        EXPECT_EQ(hit->rigidbody, nullptr);
    }
}

TEST_F(PhysicsRaycast, RaycastAllListsEachColliderOnceNearestFirst) {
    // Keeps the order of the hits, because that order is part of what is tested.
    const auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.object->name());
        return out;
    };
    const auto all = physics->raycast_all(Vec3(0.0f), math::forward, 100.0f);
    EXPECT_EQ(names(all), (std::vector<std::string>{"Near", "Zone", "Far"}));
    // Stops the test here if the list is short, since all[1] is read next and the EXPECT above
    // would let it go on.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);

    EXPECT_EQ(names(physics->raycast_all(Vec3(0.0f), math::forward, 100.0f, Physics::all_layers, false)),
              (std::vector<std::string>{"Near", "Far"}));
    // The mask drops Near and the range of 15 ends before Far's face at 19.5, so only Zone is
    // left.
    EXPECT_EQ(names(physics->raycast_all(Vec3(0.0f), math::forward, 15.0f, ~layer_bit(0))),
              (std::vector<std::string>{"Zone"}));
    // From the far side the order turns round.
    EXPECT_EQ(names(physics->raycast_all({0.0f, 0.0f, 30.0f}, -math::forward, inf)),
              (std::vector<std::string>{"Far", "Zone", "Near"}));
}

TEST_F(PhysicsRaycast, InactiveObjectsAndDisabledCollidersAreNotHitUntilTheyComeBack) {
    // Each box taken out of the front lets the next one answer, first by deactivating the object,
    // then by disabling just the collider.
    near->set_active(false);
    EXPECT_EQ(name_of(forward()), "Zone");
    zone->get<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(name_of(forward()), "Far");
    // The sphere spans z 3 to 7, where only the inactive Near stands, so overlaps must leave it
    // out as rays do.
    EXPECT_TRUE(physics->overlap_sphere({0.0f, 0.0f, 5.0f}, 2.0f).empty());

    near->set_active(true);
    zone->get<BoxCollider>()->set_enabled(true);
    EXPECT_EQ(name_of(forward()), "Near");
    // The pointer near must not be used after this.
    tw.world().destroy_now(*near);
    EXPECT_EQ(name_of(forward()), "Zone");
}

TEST_F(PhysicsRaycast, QueriesSeeMovesAndShapeChangesMadeThisFrameWithoutAStep) {
    // The changes below come after a completed step, and no other step follows, so each query has
    // to pick them up by itself.
    tw.step();
    near->transform().set_position({0.0f, 0.0f, 2.0f});
    auto hit = forward();
    ASSERT_EQ(name_of(hit), "Near");
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);

    // Scale applies: a box twice as deep reaches a unit nearer.
    near->transform().set_local_scale(Vec3(2.0f));
    hit = forward();
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.0f, 1e-3f);
    // Size and scale multiply: 0.5 * 2 is 1 unit deep, so the face goes back from 1.0 to 2 - 0.5 =
    // 1.5.
    near->get<BoxCollider>()->set_size(Vec3(0.5f));
    hit = forward();
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);

    // Moving a parent moves the colliders below it.
    Object& holder = tw.world().create("Holder");
    far->transform().set_parent(&holder);
    // Far keeps its place at z 20 under a holder at the origin, so this carries it to 20 - 19 = 1
    // and its near face to 0.5.
    holder.transform().set_position({0.0f, 0.0f, -19.0f});
    hit = physics->raycast(Vec3(0.0f), math::forward, 100.0f, layer_bit(2));
    ASSERT_EQ(name_of(hit), "Far");
    EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);

    // The box is now 1 unit high around y 5, well above a ray that runs at y 0.
    near->transform().set_position({0.0f, 5.0f, 2.0f});
    EXPECT_EQ(name_of(forward(100.0f, layer_bit(0))), "nothing");
}

TEST_F(PhysicsRaycast, ARayStartingInsideAColliderDoesNotHitIt) {
    // Starts at the centre of Near, so the first hit is Zone's face, 9.5 - 5 = 4.5 away.
    const auto hit = physics->raycast({0.0f, 0.0f, 5.0f}, math::forward, 100.0f);
    ASSERT_EQ(name_of(hit), "Zone");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_FALSE(physics->raycast(Vec3(0.0f), Vec3(0.0f), 100.0f)) << "a zero direction meets nothing";
}

TEST_F(PhysicsRaycast, HitsOnAColliderOfABodyNameThatColliderAndItsBody) {
    Object& soldier = tw.world().create("Soldier");
    soldier.transform().set_position({3.0f, 0.0f, 0.0f});
    auto& body = soldier.add<RigidBody>();
    body.set_use_gravity(false);
    soldier.add<BoxCollider>(Vec3(1.0f, 2.0f, 1.0f));
    Object& head = tw.world().create("Head", &soldier);
    head.set_layer(5);
    head.transform().set_local_position({0.0f, 1.5f, 0.0f});
    // Head has no RigidBody of its own, so this collider belongs to the body on Soldier while
    // keeping its own object and layer.
    auto& skull = head.add<SphereCollider>(0.25f);

    // Going down, the top of the head at 1.5 + 0.25 = 1.75 comes before the top of the two unit
    // high box at 1.
    const auto hit = physics->raycast({3.0f, 10.0f, 0.0f}, -math::up, 20.0f);
    ASSERT_EQ(name_of(hit), "Head");
    EXPECT_EQ(hit->collider, &skull);
    EXPECT_EQ(hit->rigidbody, &body);
    EXPECT_EQ(skull.attached_rigidbody(), &body);
    EXPECT_NEAR(hit->point.y, 1.75f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

    // The mask works on each collider's own layer, not on the whole body: without layer 5 the ray
    // passes the head and meets the box.
    const auto body_hit = physics->raycast({3.0f, 10.0f, 0.0f}, -math::up, 20.0f, ~layer_bit(5));
    ASSERT_EQ(name_of(body_hit), "Soldier");
    EXPECT_NEAR(body_hit->point.y, 1.0f, 1e-3f);

    // This sphere reaches from y 1.4 to 1.6, inside the head and clear of the box below it.
    EXPECT_EQ(physics->overlap_sphere({3.0f, 1.5f, 0.0f}, 0.1f), std::vector<Collider*>{&skull});
    EXPECT_EQ(physics->overlap_sphere({3.0f, 0.0f, 0.0f}, 0.1f),
              std::vector<Collider*>{soldier.get<BoxCollider>()});
}

TEST_F(PhysicsRaycast, OverlapSphereFindsCollidersTouchingItOnTheWantedLayers) {
    // Sorted by name, so the checks do not depend on the order in which overlaps are returned.
    const auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (const Collider* c : found) out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    // Near ends at 5.5 and Zone begins at 9.5, both 2 away from the centre at 7.5. A radius of 2.1
    // touches both and 1.9 touches neither.
    EXPECT_EQ(names(physics->overlap_sphere({0.0f, 0.0f, 7.5f}, 2.1f)), (Names{"Near", "Zone"}));
    EXPECT_EQ(names(physics->overlap_sphere({0.0f, 0.0f, 7.5f}, 1.9f)), Names{});
    EXPECT_EQ(names(physics->overlap_sphere({0.0f, 0.0f, 7.5f}, 2.1f, Physics::all_layers, false)), Names{"Near"});
    EXPECT_EQ(names(physics->overlap_sphere({0.0f, 0.0f, 7.5f}, 2.1f, layer_bit(1))), Names{"Zone"});
    EXPECT_EQ(names(physics->overlap_sphere({0.0f, 0.0f, 20.0f}, 0.1f)), Names{"Far"}) << "wholly inside";
}

TEST(PhysicsRaycastMesh, MeshCollidersAreHitOnEitherFaceAndBadIndicesAreReported) {
    test::TestWorld tw;
    MeshCollider* ground = nullptr;
    tw.build([&](World& w) {
        Object& o = w.create("Ground");
        o.transform().set_position({0.0f, -1.0f, 0.0f});
        o.transform().set_local_scale({10.0f, 1.0f, 10.0f});
        // A unit square in the XZ plane, scaled to 10 x 10.
        ground = &o.add<MeshCollider>(std::vector<Vec3>{{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f},
                                                        {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}},
                                      std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    });
    Physics& physics = tw.world().system<Physics>();
    // The scaled square reaches 5 units each way at y -1, so a ray from y 5 at x and z 4 lands on
    // it after 6 units.
    auto hit = physics.raycast({4.0f, 5.0f, 4.0f}, -math::up, 10.0f);
    ASSERT_EQ(name_of(hit), "Ground");
    EXPECT_NEAR(hit->distance, 6.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    // From below the same triangles answer, and the normal turns to face the ray.
    hit = physics.raycast({4.0f, -5.0f, 4.0f}, math::up, 10.0f);
    ASSERT_EQ(name_of(hit), "Ground");
    EXPECT_NEAR(hit->normal.y, -1.0f, 1e-4f);
    EXPECT_FALSE(physics.raycast({6.0f, 5.0f, 0.0f}, -math::up, 10.0f)) << "beyond the scaled edge";

    // Index 2 has no vertex to point at, as there are only vertices 0 and 1.
    ground->set_mesh({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, {0, 1, 2});
    EXPECT_TRUE(tw.logged("MeshCollider on 'Ground' has 3 indices for 2 vertices"));
    // This ray would have met the former square, so the miss shows that the old shape is gone too.
    EXPECT_FALSE(physics.raycast({0.1f, 5.0f, 0.1f}, -math::up, 10.0f));
}

TEST(PhysicsRaycastCylinder, ADiscIsHitInsideItsRoundFaceAndNotInTheCornersAroundIt) {
    test::TestWorld tw;
    Object* disc = nullptr;
    tw.build([&](World& w) {
        disc = &w.create("Disc");
        disc->transform().set_position({0.0f, 0.0f, 10.0f});
        // Radius 1 and depth 0.1 along Z, which puts the near face at 10 - 0.05 = 9.95.
        disc->add<CylinderCollider>(1.0f, 0.1f);
    });
    Physics& physics = tw.world().system<Physics>();
    struct Case {
        Vec2 at;
        bool hit;
    };
    // The points at 0.75 and -0.95 lie within the square around the disc but outside its circle:
    // 0.75 on both axes is about 1.06 from the centre. The hit at 0.69 is about 0.98 away.
    for (const Case& c : {Case{{0.0f, 0.0f}, true}, Case{{0.0f, 0.98f}, true}, Case{{-0.69f, 0.69f}, true},
                          Case{{0.0f, 1.03f}, false}, Case{{0.75f, 0.75f}, false}, Case{{-0.95f, -0.95f}, false}}) {
        const auto hit = physics.raycast(Vec3(c.at, 0.0f), math::forward, 100.0f);
        ASSERT_EQ(hit.has_value(), c.hit) << c.at.x << "," << c.at.y;
        if (hit) {
            EXPECT_NEAR(hit->point.z, 9.95f, 3e-3f) << "on the near face, give or take Bullet's convex cast";
            EXPECT_NEAR(hit->normal.z, -1.0f, 0.01f);
        }
    }
    const auto rim = physics.raycast({-5.0f, 0.0f, 10.0f}, math::right, 10.0f);
    ASSERT_EQ(name_of(rim), "Disc");
    EXPECT_NEAR(rim->point.x, -1.0f, 1e-3f);

    disc->transform().set_local_scale({2.0f, 1.0f, 1.0f});
    EXPECT_TRUE(physics.raycast({1.5f, 0.0f, 0.0f}, math::forward, 100.0f))
        << "the larger of X and Y scales the radius";
    // The axis now lies along X, where the half depth of 0.05 does not reach the ray at x 0.2.
    disc->transform().set_euler_angles({0.0f, 90.0f, 0.0f});
    EXPECT_FALSE(physics.raycast({0.2f, 0.0f, 0.0f}, math::forward, 100.0f)) << "turned edge-on, the disc is thin";
}

}  // namespace
}  // namespace bc
