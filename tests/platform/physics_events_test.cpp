#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace bc {
namespace {

constexpr float fixed_frame = 0.02f;  // one fixed step a frame

using Events = std::vector<std::string>;

// Which side of a pair hears first is Bullet's business; tests compare the set.
Events sorted(Events events) {
    std::sort(events.begin(), events.end());
    return events;
}

// Appends "<owner> trigger <other>" or "<owner> collision <other>" for every event it hears,
// and keeps the last collision. `react` runs after recording, to let a test do something rude.
class ContactLog : public Behaviour {
public:
    ContactLog(Events& events, std::string owner) : events_(events), owner_(std::move(owner)) {}

    void on_trigger_enter(Collider& other) override {
        events_.push_back(owner_ + " trigger " + other.object().name());
        if (react) react();
    }
    void on_collision_enter(const Collision& collision) override {
        events_.push_back(owner_ + " collision " + collision.collider->object().name());
        last = collision;
        if (react) react();
    }

    Collision last;
    std::function<void()> react;

private:
    Events& events_;
    std::string owner_;
};

// A static trigger box of side 2 at the origin, and a kinematic sphere of radius 0.5 that
// starts 5 to its left.
class PhysicsTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        tw.build([this](World& w) {
            zone = &w.create("Zone");
            zone->add<BoxCollider>(Vec3(2.0f)).set_trigger(true);
            zone_log = &zone->add<ContactLog>(events, "zone");
            mover = &w.create("Mover");
            mover->transform().set_position({-5.0f, 0.0f, 0.0f});
            mover->add<RigidBody>().set_kinematic(true);
            mover->add<SphereCollider>(0.5f);
            mover_log = &mover->add<ContactLog>(events, "mover");
        });
    }

    void move_to(float x, int frames = 10) {
        mover->transform().set_position({x, 0.0f, 0.0f});
        tw.step(frames, fixed_frame);
    }

    test::TestWorld tw;
    Events events;
    Object* zone = nullptr;
    Object* mover = nullptr;
    ContactLog* zone_log = nullptr;
    ContactLog* mover_log = nullptr;
};

TEST_F(PhysicsTriggers, EnterIsDeliveredOncePerEntryToBothSides) {
    tw.step(5, fixed_frame);
    EXPECT_EQ(events, Events{});

    move_to(0.0f, 50);
    EXPECT_EQ(sorted(events), (Events{"mover trigger Zone", "zone trigger Mover"})) << "once while it stays inside";

    move_to(0.8f);
    move_to(-0.8f);
    EXPECT_EQ(events.size(), 2u) << "moving about inside is no new entry";

    move_to(5.0f);
    move_to(0.0f);
    EXPECT_EQ(sorted(events),
              (Events{"mover trigger Zone", "mover trigger Zone", "zone trigger Mover", "zone trigger Mover"}));
}

TEST_F(PhysicsTriggers, SwitchingAColliderOffAndOnInsideIsANewEntry) {
    move_to(0.0f);
    zone->get<BoxCollider>()->set_enabled(false);
    tw.step(5, fixed_frame);
    zone->get<BoxCollider>()->set_enabled(true);
    tw.step(5, fixed_frame);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(PhysicsTriggers, DisabledBehavioursHearToo) {
    zone_log->set_enabled(false);
    move_to(0.0f);
    EXPECT_EQ(sorted(events), (Events{"mover trigger Zone", "zone trigger Mover"}));
}

TEST_F(PhysicsTriggers, PairsWithoutABodyReportNothing) {
    mover->get<RigidBody>()->set_enabled(false);
    move_to(0.0f);
    EXPECT_EQ(events, Events{});
    mover->get<RigidBody>()->set_enabled(true);
    tw.step(2, fixed_frame);
    EXPECT_EQ(events.size(), 2u);
}

// Counts every trigger entry it hears.
class EntryCounter : public Behaviour {
public:
    explicit EntryCounter(int& count) : count_(count) {}
    void on_trigger_enter(Collider&) override { ++count_; }

private:
    int& count_;
};

// The first side to hear of the entry either removes the other side at once (true) or
// deactivates both (false); nobody else hears of it, and nothing breaks.
class PhysicsRudeHandlers : public PhysicsTriggers, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsRudeHandlers, AHandlerMayRemoveOrDeactivateEitherSideMidDelivery) {
    const bool remove = GetParam();
    int later_calls = 0;
    zone->add<EntryCounter>(later_calls);
    mover->add<EntryCounter>(later_calls);
    Object* z = zone;
    Object* m = mover;
    const auto rude = [&](Object& other) {
        if (remove) {
            tw.world().destroy_now(other);
        } else {
            z->set_active(false);
            m->set_active(false);
        }
    };
    zone_log->react = [&] { rude(*m); };
    mover_log->react = [&] { rude(*z); };

    move_to(0.0f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(later_calls, 0);
    if (remove) return;

    zone_log->react = nullptr;
    mover_log->react = nullptr;
    z->set_active(true);
    m->set_active(true);
    tw.step(2, fixed_frame);
    EXPECT_EQ(events.size(), 3u) << "coming back inside is a new entry";
    EXPECT_EQ(later_calls, 2);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsRudeHandlers, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "RemoveTheOther" : "DeactivateBoth"; });

TEST_F(PhysicsTriggers, ATriggerOnAChildOfABodyAlsoTellsTheBodysObject) {
    Object& sensor = tw.world().create("Sensor", mover);
    sensor.transform().set_local_position({0.0f, 3.0f, 0.0f});
    sensor.add<SphereCollider>(0.5f).set_trigger(true);
    sensor.add<ContactLog>(events, "sensor");
    Object& wall = tw.world().create("Wall");
    wall.transform().set_position({0.0f, 3.0f, 10.0f});
    wall.add<BoxCollider>();
    wall.add<ContactLog>(events, "wall");

    mover->transform().set_position({0.0f, 0.0f, 8.995f});
    tw.step(3, fixed_frame);
    EXPECT_EQ(events, Events{}) << "a hair's breadth away is not touching";

    mover->transform().set_position({0.0f, 0.0f, 10.0f});
    tw.step(3, fixed_frame);
    EXPECT_EQ(sorted(events), (Events{"mover trigger Wall", "sensor trigger Wall", "wall trigger Sensor"}));
}

// A ball of radius 0.5 dropped from 3 m onto a static floor whose top is at y = 0.
class PhysicsCollisions : public ::testing::Test {
protected:
    void SetUp() override {
        tw.build([this](World& w) {
            Object& floor = w.create("Floor");
            floor.transform().set_position({0.0f, -0.5f, 0.0f});
            floor.add<BoxCollider>(Vec3(20.0f, 1.0f, 20.0f));
            floor_log = &floor.add<ContactLog>(events, "floor");
            ball = &w.create("Ball");
            ball->transform().set_position({0.0f, 3.0f, 0.0f});
            ball->add<SphereCollider>(0.5f);
            ball->add<RigidBody>();
            ball_log = &ball->add<ContactLog>(events, "ball");
        });
    }

    test::TestWorld tw;
    Events events;
    Object* ball = nullptr;
    ContactLog* floor_log = nullptr;
    ContactLog* ball_log = nullptr;
};

TEST_F(PhysicsCollisions, AFallingBodyHitsTheFloorOnceAndComesToRest) {
    tw.step(150, fixed_frame);
    EXPECT_EQ(sorted(events), (Events{"ball collision Floor", "floor collision Ball"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);

    const Collision& hit = ball_log->last;
    EXPECT_EQ(hit.object.get(), tw.world().find("Floor"));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(hit.point.y, 0.0f, 0.1f);
    // Falling 2.5 m gives about 7 m/s; the floor is still, so relative to the ball it rises.
    EXPECT_NEAR(hit.relative_velocity.y, 7.0f, 0.5f);

    const Collision& seen_by_floor = floor_log->last;
    EXPECT_EQ(seen_by_floor.rigidbody, ball->get<RigidBody>());
    EXPECT_NEAR(seen_by_floor.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(seen_by_floor.relative_velocity.y, -7.0f, 0.5f);
}

TEST_F(PhysicsCollisions, DisabledBehavioursHearToo) {
    floor_log->set_enabled(false);
    ball_log->set_enabled(false);
    tw.step(150, fixed_frame);
    EXPECT_EQ(sorted(events), (Events{"ball collision Floor", "floor collision Ball"}));
}

TEST_F(PhysicsCollisions, TwoBodiesMeetingEachReportTheOther) {
    Object& other = tw.world().create("Other");
    other.transform().set_position({0.0f, 0.5f, 0.0f});
    other.add<BoxCollider>();
    other.add<RigidBody>();
    other.add<ContactLog>(events, "other");
    tw.step(150, fixed_frame);
    EXPECT_EQ(sorted(events), (Events{"ball collision Other", "floor collision Other", "other collision Ball",
                                      "other collision Floor"}));
}

// Bullet looks for a moved object's new pairs as it moves, which is skipped while nothing in
// the world could pair with it: whatever enters later must meet it where it is now, and once
// a partner is there, moves into it must be found again.
TEST(PhysicsMovedAlone, WhatEntersLaterMeetsAStaticColliderWhereItIsNow) {
    test::TestWorld tw;
    Events events;
    Object* floor = nullptr;
    Object* zone = nullptr;
    tw.build([&](World& w) {
        floor = &w.create("Floor");
        floor->transform().set_position({0.0f, -0.5f, 0.0f});
        floor->add<BoxCollider>(Vec3(4.0f, 1.0f, 4.0f));
        zone = &w.create("Zone");
        zone->add<BoxCollider>(Vec3(2.0f)).set_trigger(true);
        zone->add<ContactLog>(events, "zone");
    });
    tw.step(2, fixed_frame);
    floor->transform().set_position({20.0f, -0.5f, 0.0f});
    zone->transform().set_position({-20.0f, 0.0f, 0.0f});
    tw.step(2, fixed_frame);

    Object& crate = tw.world().create("Crate");
    crate.transform().set_position({20.0f, 2.0f, 0.0f});
    crate.add<BoxCollider>();
    crate.add<RigidBody>();
    crate.add<ContactLog>(events, "crate");
    Object& mover = tw.world().create("Mover");
    mover.transform().set_position({-20.0f, 0.0f, 0.0f});
    mover.add<RigidBody>().set_kinematic(true);
    mover.add<SphereCollider>(0.5f);
    tw.step(100, fixed_frame);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "it rests on the floor where the floor is now";
    EXPECT_EQ(sorted(events), (Events{"crate collision Floor", "zone trigger Mover"}));

    // The mover stands still: only the zone's own moves can bring it back round the mover.
    zone->transform().set_position({-40.0f, 0.0f, 0.0f});
    tw.step(5, fixed_frame);
    zone->transform().set_position({-20.0f, 0.0f, 0.0f});
    tw.step(5, fixed_frame);
    EXPECT_EQ(sorted(events), (Events{"crate collision Floor", "zone trigger Mover", "zone trigger Mover"}));
}

// A kinematic trigger that pairs only with static triggers passes a solid box and another
// body's trigger unheard and enters each zone it crosses: with few zones, its moves look at
// them alone; with many, the broadphase searches as usual. Let back to every kind, it meets
// the box again.
class PhysicsPartners : public ::testing::TestWithParam<int> {};

TEST_P(PhysicsPartners, AColliderMeetsOnlyTheKindsItNames) {
    const int zones = GetParam();
    test::TestWorld tw;
    Events events;
    Object* shot = nullptr;
    SphereCollider* volume = nullptr;
    tw.build([&](World& w) {
        w.create("Crate").add<BoxCollider>(Vec3(1.0f));
        Object& guard = w.create("Guard");
        guard.transform().set_position({0.0f, 0.0f, 3.0f});
        guard.add<RigidBody>().set_kinematic(true);
        guard.add<BoxCollider>(Vec3(1.0f)).set_trigger(true);
        guard.add<ContactLog>(events, "guard");
        for (int i = 0; i < zones; ++i) {
            Object& zone = w.create("Zone" + std::to_string(i));
            zone.transform().set_position({0.0f, 0.0f, 6.0f + 3.0f * static_cast<float>(i)});
            zone.add<BoxCollider>(Vec3(1.0f)).set_trigger(true);
        }
        shot = &w.create("Shot");
        shot->transform().set_position({0.0f, 0.0f, -3.0f});
        shot->add<RigidBody>().set_kinematic(true);
        volume = &shot->add<SphereCollider>(0.2f);
        volume->set_trigger(true);
        volume->set_partners(Collider::static_triggers);
        shot->add<ContactLog>(events, "shot");
    });
    const auto fly_to = [&](float end) {
        for (float z = shot->transform().position().z; z < end; z += 0.5f) {
            shot->transform().set_position({0.0f, 0.0f, z});
            tw.step(1, fixed_frame);
        }
    };
    fly_to(6.0f + 3.0f * static_cast<float>(zones));
    Events entered;
    for (int i = 0; i < zones; ++i) entered.push_back("shot trigger Zone" + std::to_string(i));
    EXPECT_EQ(sorted(events), sorted(entered));

    events.clear();
    volume->set_partners(Collider::every_partner);
    shot->transform().set_position({0.0f, 0.0f, -3.0f});
    tw.step(1, fixed_frame);
    fly_to(4.0f);
    EXPECT_EQ(sorted(events), (Events{"guard trigger Shot", "shot trigger Crate", "shot trigger Guard"}));
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, PhysicsPartners, ::testing::Values(1, 3, 12));

// A body with no collider of its own can touch nothing; given one, it meets what it is in.
TEST_F(PhysicsTriggers, ABodyWithoutShapesMeetsNothingUntilItGetsOne) {
    Object& ghost = tw.world().create("Ghost");
    ghost.transform().set_position({-5.0f, 0.0f, 0.0f});
    ghost.add<RigidBody>().set_kinematic(true);
    tw.step(1, fixed_frame);
    for (float x : {-2.0f, -1.0f, 0.0f}) {
        ghost.transform().set_position({x, 0.0f, 0.0f});
        tw.step(2, fixed_frame);
    }
    EXPECT_EQ(events, Events{});
    EXPECT_FALSE(tw.world().system<Physics>().raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, Physics::all_layers,
                                                      false))
        << "a shapeless body stops no ray";

    ghost.add<SphereCollider>(0.3f);
    tw.step(2, fixed_frame);
    EXPECT_EQ(events, Events{"zone trigger Ghost"});
}

}  // namespace
}  // namespace bc
