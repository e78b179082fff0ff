/*
 * Checks how bullets and missiles fly and how blasts and fragment bursts act, in small worlds
 * built by hand. A test builds its objects, sets the public fields that drive them, steps frames
 * and then reads velocities, directions, scales or the number of objects left. The flight tests
 * use a frame as long as one physics step, so a count of frames is also a count of physics
 * updates. The mute switch is a static shared by the whole process, so the test that changes it
 * puts it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/Explosion.h"
#include "combat/ExplosionObject.h"
#include "menus/GameManager1.h"
#include "platform/media/audio_clip.h"
#include "combat/MoverBullet.h"
#include "combat/MoverMissile.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

constexpr float fixed_frame = 0.02f;  // one physics step a frame

// Gravity is off so that a change of velocity can come only from the mover or the blast under
// test. The fragment bursts use this as their template too, and count_named finds the pieces by
// the name given here.
Object& projectile(World& w, const Vec3& at = Vec3(0.0f)) {
    Object& o = w.create("projectile");
    o.transform().set_position(at);
    o.add<SphereCollider>(0.1f);
    o.add<RigidBody>().set_use_gravity(false);
    return o;
}

std::size_t count_named(World& w, const std::string& name) {
    std::size_t n = 0;
    for (const auto& o : w.objects()) n += o->name() == name ? 1 : 0;
    return n;
}

TEST(Movers, AStraightBulletKeepsItsCourseSpeedsUpToItsMaximumAndExpires) {
    TestWorld t;
    MoverBullet* mover = nullptr;
    t.build([&](World& w) {
        Object& shot = projectile(w);
        shot.transform().set_euler_angles(Vec3(0.0f, 90.0f, 0.0f));  // facing +X
        mover = &shot.add<MoverBullet>();
        mover->Lifetime = 2;
        mover->Speed = 10.0f;
        mover->SpeedMax = 12.0f;
        mover->SpeedMult = 50.0f;
    });
    // A reference reads as false once its object is destroyed. The plain mover pointer would
    // dangle after the bullet expires, so it is not used past that point.
    const ObjectRef shot = mover->object().ref();
    t.step(1, fixed_frame);
    // SpeedMult 50 over a step of 0.02 s adds 1, so 10 becomes 11. Five more steps would give 16,
    // but SpeedMax holds the speed at 12.
    EXPECT_FLOAT_EQ(mover->Speed, 11.0f);
    t.step(5, fixed_frame);
    EXPECT_FLOAT_EQ(mover->Speed, 12.0f);  // reached, no longer grows
    const Vec3 velocity = shot->get<RigidBody>()->velocity();
    EXPECT_NEAR(velocity.x, 12.0f, 1e-3f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
    t.step_seconds(2.0f, fixed_frame);
    EXPECT_FALSE(shot);
}

TEST(Movers, APhysicsBulletTurnsToFaceWhereItFlies) {
    TestWorld t;
    Object* shot = nullptr;
    t.build([&](World& w) {
        shot = &projectile(w);
        shot->add<MoverBullet>().RigidbodyProjectile = true;
    });
    // This velocity has length 5, so the direction of flight is (0, 3/5, 4/5), the forward vector
    // expected below.
    shot->get<RigidBody>()->set_velocity(Vec3(0.0f, 3.0f, 4.0f));
    t.step(2, fixed_frame);
    EXPECT_TRUE(math::approx(shot->transform().forward(), Vec3(0.0f, 0.6f, 0.8f), 1e-3f));
}

TEST(Movers, ASeekerLocksTheNearestTargetAheadAndTurnsTowardIt) {
    TestWorld t;
    MoverMissile* missile = nullptr;
    Object* near = nullptr;
    t.build([&](World& w) {
        missile = &projectile(w).add<MoverMissile>();
        missile->Seeker = true;
        missile->Damping = 5.0f;
        missile->Speed = missile->SpeedMax = 1.0f;
        auto target = [&](const char* name, const Vec3& at, const char* tag) -> Object& {
            Object& o = w.create(name);
            o.set_tag(tag);
            o.transform().set_position(at);
            return o;
        };
        // Each of the first three fails for one reason: "behind" is the closest enemy but not
        // ahead, "far" is about 41 units away against 22 for "near", and "friend" is closer still
        // but has another tag. "far" lies nearer to the line of flight than "near", so choosing by
        // angle would pick the wrong one.
        target("behind", Vec3(0.0f, 0.0f, -5.0f), "Enemy");
        target("far", Vec3(-10.0f, 0.0f, 40.0f), "Enemy");
        target("friend", Vec3(1.0f, 0.0f, 10.0f), "Untagged");
        near = &target("near", Vec3(10.0f, 0.0f, 20.0f), "Enemy");
    });
    t.step(1, fixed_frame);
    EXPECT_EQ(missile->Target.get(), near);
    EXPECT_TRUE(missile->locked);
    // At speed 1 the missile covers only about 1.2 units in these 60 steps, so the target stays
    // well ahead while it turns. A dot product of 0.99 means within about 8 degrees.
    t.step(60, fixed_frame);
    const Vec3 to_near = glm::normalize(near->transform().position() - missile->transform().position());
    EXPECT_GT(glm::dot(missile->transform().forward(), to_near), 0.99f);
}

TEST(Explosions, ABlastPushesTheBodiesWithinItsRadiusOnly) {
    TestWorld t;
    Object* near = nullptr;
    Object* far = nullptr;
    t.build([&](World& w) {
        near = &projectile(w, Vec3(4.0f, 0.0f, 0.0f));
        far = &projectile(w, Vec3(12.0f, 0.0f, 0.0f));
    });
    t.world().create("blast").add<Explosion>();  // Force 300 within 10 units
    t.step(1, fixed_frame);
    EXPECT_GT(near->get<RigidBody>()->velocity().x, 0.0f);
    EXPECT_EQ(far->get<RigidBody>()->velocity(), Vec3(0.0f));
}

// The smallest and largest scale a fragment may have: a random scale of 4 must stay within 1 to 3,
// and a fixed scale of 0 must give 1.
struct BurstCase {
    int scale;
    bool random_scale;
    float smallest;
    float largest;
};

// The burst's bang is a sound effect: the sound switch silences it.
TEST(Explosions, AFragmentBurstIsSilentWhileSoundEffectsAreMuted) {
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        GameManager1::isSoundMute = muted;
        TestWorld t;
        t.build([](World&) {});
        // The sound is set before end_build because the burst goes off then: the result is read
        // with no frame stepped in between.
        t.world().begin_build();
        ExplosionObject& burst = t.world().create("burst").add<ExplosionObject>();
        burst.Sounds = {std::make_shared<const AudioClip>(AudioClip{"bang", 1.0f})};
        t.world().end_build();
        EXPECT_EQ(t.world().find("one_shot_audio") != nullptr, !muted);
    }
    // The loop ends with the muted case, so without this line later tests in the same process
    // would run muted.
    GameManager1::isSoundMute = false;
}

TEST(Explosions, AFragmentBurstThrowsItsFragmentsAroundAndRemovesThemInTime) {
    for (const BurstCase& c : {BurstCase{3, false, 3.0f, 3.0f}, BurstCase{4, true, 1.0f, 3.0f},
                               BurstCase{0, false, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.scale);
        TestWorld t;
        t.world().templates().add("fragment", [](World& w) -> Object& { return projectile(w); });
        t.build([](World&) {});
        t.world().begin_build();
        Object& burst = t.world().create("burst");
        burst.transform().set_position(Vec3(0.0f, 10.0f, 0.0f));
        ExplosionObject& fragments = burst.add<ExplosionObject>();
        fragments.Prefab = "fragment";
        fragments.Num = 12;
        fragments.Scale = c.scale;
        fragments.RandomScale = c.random_scale;
        fragments.LifeTimeObject = 1.0f;
        t.world().end_build();
        ASSERT_EQ(count_named(t.world(), "projectile"), 12u);
        // The pieces keep the default tag, which other objects such as the burst itself may share,
        // so the name picks them out.
        for (Object* piece : t.world().find_all_with_tag("Untagged")) {
            if (piece->name() != "projectile") continue;
            const Vec3 offset = piece->transform().position() - Vec3(0.0f, 10.0f, 0.0f);
            EXPECT_GE(offset.x, -1.0f);
            EXPECT_LE(offset.x, 0.9f);
            EXPECT_GE(offset.y, -1.0f);
            EXPECT_LE(offset.y, 1.9f);
            EXPECT_GE(piece->transform().local_scale().x, c.smallest);
            EXPECT_LE(piece->transform().local_scale().x, c.largest);
        }
        // Just past the LifeTimeObject of 1 s, when every piece must be gone.
        t.step_seconds(1.1f);
        EXPECT_EQ(count_named(t.world(), "projectile"), 0u);
    }
}

}  // namespace
}  // namespace bc
