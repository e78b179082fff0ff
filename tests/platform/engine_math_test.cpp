/*
 * Fixes the conventions of the engine's math helpers and of Transform: X right, Y up, Z forward,
 * angles in degrees, and Euler rotations applied Z, then X, then Y. Most tests walk a table of
 * inputs with hand-worked results and compare within a tolerance, since the values are floats.
 * Rotations are compared by their effect on axes or by the angle between them, not component by
 * component. The last test carries the same conventions into parent and child transforms, where
 * scale, rotation and position combine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/world.h"

namespace bc {
namespace {

// Tolerance for vector components. Checks on angles state their own tolerance in degrees.
constexpr float eps = 1e-4f;
// About 0.7071, the sine and cosine of 45 degrees.
const float half_root2 = std::sqrt(0.5f);

// Compares rotations by what they do to the axes.
bool same_rotation(const Quat& a, const Quat& b) {
    // Two axes settle a rotation, as the third is their cross product. Comparing this way also
    // accepts q and -q as equal, which a comparison of components would reject.
    return math::approx(a * math::forward, b * math::forward, eps) && math::approx(a * math::up, b * math::up, eps);
}

std::string str(const Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

TEST(EngineMath, EulerAnglesFollowTheGamesConvention) {
    struct Case {
        const char* what;
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    // The last two rows fix the order of the axes. With {90, 90, 0}, X first turns up into forward
    // and Y then turns forward into +X; the other order would end at {0, 0, 1}. With {90, 0, 90},
    // Z first turns right into up and X then turns up into forward; the other order would end at
    // {0, 1, 0}.
    const std::vector<Case> cases = {
        {"no rotation", {0, 0, 0}, math::forward, math::forward},
        {"positive X pitches forward down", {90, 0, 0}, math::forward, {0, -1, 0}},
        {"negative X pitches forward up", {-90, 0, 0}, math::forward, {0, 1, 0}},
        {"half a pitch", {45, 0, 0}, math::forward, {0, -half_root2, half_root2}},
        {"positive Y yaws forward toward +X", {0, 90, 0}, math::forward, {1, 0, 0}},
        {"positive Y yaws right toward -Z", {0, 90, 0}, math::right, {0, 0, -1}},
        {"half turn", {0, 180, 0}, math::forward, {0, 0, -1}},
        {"positive Z rolls right up", {0, 0, 90}, math::right, {0, 1, 0}},
        {"X applies before Y", {90, 90, 0}, math::up, {1, 0, 0}},
        {"Z applies before X", {90, 0, 90}, math::right, {0, 0, 1}},
    };
    for (const Case& k : cases) {
        const Vec3 got = math::euler(k.euler) * k.in;
        EXPECT_TRUE(math::approx(got, k.out, eps)) << k.what << ": got " << str(got);
        // The overload taking three floats must agree with the one taking a vector.
        EXPECT_TRUE(math::approx(math::euler(k.euler.x, k.euler.y, k.euler.z) * k.in, k.out, eps)) << k.what;
    }
    EXPECT_TRUE(math::approx(glm::cross(math::right, math::up), math::forward)) << "X right, Y up, Z forward";
}

TEST(EngineMath, ToEulerGivesAnglesInZeroTo360ThatRebuildTheRotation) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    // Negative angles come back with 360 added, so -30 gives 330. At a pitch of 90 only yaw minus
    // roll matters, so 30 and 20 come back as yaw 10 and roll 0; at -90 it is their sum, 50.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 200, -10}, {330, 200, 350}},
        {{120, 0, 0}, {60, 180, 180}},  // the same rotation, with the pitch kept within a quarter turn
        {{90, 30, 20}, {90, 10, 0}},    // looking straight down, roll and yaw turn about one axis
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& k : cases) {
        const Quat q = math::euler(k.in);
        const Vec3 got = math::to_euler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f) << str(k.in);
            EXPECT_LT(got[i], 360.0f) << str(k.in);
            // Compares around the circle, so a result of 359.999 passes for an expected 0. The two
            // checks above still hold the raw value to the range.
            EXPECT_NEAR(math::delta_angle(got[i], k.out[i]), 0.0f, 1e-2f) << str(k.in) << " gave " << str(got);
        }
        // Angles that differ from the input, such as {60, 180, 180} for {120, 0, 0}, must still
        // describe the same rotation.
        EXPECT_TRUE(same_rotation(math::euler(got), q)) << str(k.in);
    }
}

TEST(EngineMath, LookRotationPointsForwardAlongTheDirection) {
    struct Case {
        const char* what;
        Vec3 direction;
        Vec3 up_hint;
        Vec3 euler;
    };
    // Straight down and straight up are parallel to the up hint, which then can't fix the roll;
    // the expected result has yaw and roll 0. A zero direction gives no rotation. With right as
    // the hint, up must turn to +X, which is a roll of 270.
    const std::vector<Case> cases = {
        {"forward", math::forward, math::up, {0, 0, 0}},
        {"right", math::right, math::up, {0, 90, 0}},
        {"back", {0, 0, -1}, math::up, {0, 180, 0}},
        {"diagonal", {1, 0, 1}, math::up, {0, 45, 0}},
        {"down and ahead", {0, -1, 1}, math::up, {45, 0, 0}},
        {"straight down", {0, -1, 0}, math::up, {90, 0, 0}},
        {"straight up", {0, 1, 0}, math::up, {270, 0, 0}},
        {"forward, rolled to a right up hint", math::forward, math::right, {0, 0, 270}},
        {"zero direction", {0, 0, 0}, math::up, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        const Quat q = math::look_rotation(k.direction, k.up_hint);
        EXPECT_TRUE(same_rotation(q, math::euler(k.euler))) << k.what << ": got " << str(math::to_euler(q));
        // A zero vector can't be normalized: dividing by its length would give NaN.
        if (glm::length(k.direction) > 0.0f) {
            EXPECT_TRUE(math::approx(q * math::forward, glm::normalize(k.direction), eps)) << k.what;
        }
        // Right, up and forward must keep the handedness of the unrotated axes.
        EXPECT_TRUE(math::approx(glm::cross(q * math::right, q * math::up), q * math::forward, eps)) << k.what;
    }

    World world;
    Object& eye = world.create("Eye");
    eye.transform().set_position({1, 0, 1});
    // From {1, 0, 1} to the target the offset is {10, 0, 10}, which normalizes to 0.7071 on X and
    // Z.
    eye.transform().look_at({11, 0, 11});
    EXPECT_TRUE(math::approx(eye.transform().forward(), {half_root2, 0, half_root2}, eps));
}

TEST(EngineMath, MoveTowardsStepsWithoutOvershooting) {
    struct Case {
        Vec3 from;
        Vec3 to;
        float step;
        Vec3 out;
    };
    // {3, 4, 0} is 5 away, so a step of 2.5 covers half of it. A step of 20 over a distance of 10
    // stops at the target, and equal points must come back unchanged even though there is no
    // direction to move in.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, 20, {10, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
    };
    for (const Case& k : cases) {
        EXPECT_TRUE(math::approx(math::move_towards(k.from, k.to, k.step), k.out, eps)) << str(k.to) << " by " << k.step;
    }
    // The scalar form also moves downward: 5 goes to 3 by a step of 2, and a step of 9 stops at 1.
    EXPECT_FLOAT_EQ(math::move_towards(5.0f, 1.0f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(math::move_towards(5.0f, 1.0f, 9.0f), 1.0f);
}

TEST(EngineMath, SlerpAndAngleBlendAndMeasureDirections) {
    const Quat yaw90 = math::euler(0, 90, 0);
    EXPECT_TRUE(same_rotation(math::slerp(math::identity(), yaw90, 0.5f), math::euler(0, 45, 0)));
    EXPECT_TRUE(same_rotation(math::slerp(math::identity(), yaw90, 2.0f), yaw90)) << "t is clamped";

    // Vector slerp blends length as well as direction: halfway between lengths 1 and 2 is 1.5,
    // pointing 45 degrees between the two axes.
    const Vec3 half = math::slerp(Vec3(1, 0, 0), Vec3(0, 0, 2), 0.5f);
    EXPECT_TRUE(math::approx(half, Vec3(1.5f * half_root2, 0, 1.5f * half_root2), eps)) << str(half);
    // Opposite vectors have no single arc between them, so the test asks only for a unit result at
    // right angles to the ends, not for a particular one.
    const Vec3 across = math::slerp(Vec3(1, 0, 0), Vec3(-1, 0, 0), 0.5f);
    EXPECT_NEAR(glm::length(across), 1.0f, eps);
    EXPECT_NEAR(glm::dot(across, Vec3(1, 0, 0)), 0.0f, eps) << str(across);

    struct Case {
        Vec3 from;
        Vec3 to;
        float degrees;
    };
    // Length plays no part in the angle, so three times forward is 0 degrees from forward. A zero
    // vector, which has no direction, also reads as 0.
    const std::vector<Case> cases = {
        {math::forward, math::right, 90},  {math::forward, math::forward * 3.0f, 0}, {math::forward, -math::forward, 180},
        {math::forward, {0, 1, 1}, 45},    {math::forward, {0, 0, 0}, 0},
    };
    for (const Case& k : cases) EXPECT_NEAR(math::angle(k.from, k.to), k.degrees, 1e-2f) << str(k.to);
    EXPECT_NEAR(math::angle(math::identity(), yaw90), 90.0f, 1e-2f);
    // The dot product here is -1; taking twice its arc cosine without regard to sign would give
    // 360.
    EXPECT_NEAR(math::angle(yaw90, -yaw90), 0.0f, 1e-2f) << "q and -q are one rotation";
}

TEST(EngineMath, AnglesStayExactBetweenEqualAndNearlyEqualRotationsAndDirections) {
    // An arc cosine of a float dot product near 1 reads equal rotations as 0.04 degrees apart
    // and cannot see a hundredth of a degree at all.
    const Quat turned = math::euler(30, 45, 60);
    const Quat odd = math::euler(-10, 200, 35);
    struct RotationCase {
        const char* what;
        Quat a;
        Quat b;
        float degrees;
    };
    // The tolerance of 0.001 degrees is a tenth of the smallest turn in the table, so reading 0.01
    // as 0 fails.
    const std::vector<RotationCase> rotations = {
        {"identity to itself", math::identity(), math::identity(), 0},
        {"a turned rotation to itself", turned, turned, 0},
        {"another to itself", odd, odd, 0},
        {"q and -q", odd, -odd, 0},
        {"a hundredth of a degree of yaw", math::identity(), math::euler(0, 0.01f, 0), 0.01f},
        {"a hundredth of a degree on top of a turn", turned, turned * math::angle_axis(0.01f, math::right), 0.01f},
        {"a half turn", math::identity(), math::euler(0, 180, 0), 180},
    };
    for (const RotationCase& k : rotations) EXPECT_NEAR(math::angle(k.a, k.b), k.degrees, 1e-3f) << k.what;

    const Vec3 v(1, 2, 3);
    struct DirectionCase {
        const char* what;
        Vec3 from;
        Vec3 to;
        float degrees;
    };
    // The cosine of 0.01 degrees is about 1 - 1.5e-8, which rounds to exactly 1 in a float. The
    // same flatness near -1 is why 179.99 is here too.
    const std::vector<DirectionCase> directions = {
        {"a direction to itself", v, v, 0},
        {"to a longer copy of itself", v, v * 7.0f, 0},
        {"a turned direction to itself", turned * v, turned * v, 0},
        {"a hundredth of a degree", math::forward, math::euler(0.01f, 0, 0) * math::forward, 0.01f},
        {"nearly opposite", math::forward, math::euler(0, 179.99f, 0) * math::forward, 179.99f},
    };
    for (const DirectionCase& k : directions) EXPECT_NEAR(math::angle(k.from, k.to), k.degrees, 1e-3f) << k.what;
}

TEST(EngineMath, LocalAndWorldConversionsUnderARotatedScaledParent) {
    // The parent sits at (10, 0, 0), yawed a quarter turn to face +X.
    struct Case {
        Vec3 parent_scale;
        Vec3 local;
        Vec3 world;
    };
    // Scale applies first, in the parent's own axes, then the yaw, then the offset. With scale {2,
    // 1, 1}, local {1, 0, 0} becomes {2, 0, 0}, the yaw turns that to {0, 0, -2}, and adding the
    // position gives {10, 0, -2}.
    const std::vector<Case> cases = {
        {{2, 2, 2}, {0, 0, 1}, {12, 0, 0}},
        {{2, 2, 2}, {0, 1, 0}, {10, 2, 0}},
        {{2, 1, 1}, {0, 0, 1}, {11, 0, 0}},
        {{2, 1, 1}, {1, 0, 0}, {10, 0, -2}},
    };
    for (const Case& k : cases) {
        World world;
        Object& parent = world.create("Parent");
        parent.transform().set_position({10, 0, 0});
        parent.transform().set_rotation(math::euler(0, 90, 0));
        parent.transform().set_local_scale(k.parent_scale);
        Transform& t = parent.transform();
        EXPECT_TRUE(math::approx(t.transform_point(k.local), k.world, eps)) << str(k.local);
        EXPECT_TRUE(math::approx(t.inverse_transform_point(k.world), k.local, eps)) << str(k.world);

        // A child's local position must land where transform_point puts the same point.
        Object& child = world.create("Child", &parent);
        child.transform().set_local_position(k.local);
        EXPECT_TRUE(math::approx(child.transform().position(), k.world, eps)) << str(k.local);
        // set_position takes world coordinates, so under this parent it has to undo offset, yaw
        // and scale to find the local position.
        child.transform().set_position({10, 4, 0});
        EXPECT_TRUE(math::approx(child.transform().position(), {10, 4, 0}, eps));
    }

    World world;
    Object& parent = world.create("Parent");
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_rotation(math::euler(0, 90, 0));
    parent.transform().set_local_scale({2, 2, 2});
    Transform& t = parent.transform();
    EXPECT_TRUE(math::approx(t.transform_direction(math::forward), math::right, eps)) << "directions ignore scale";
    EXPECT_TRUE(math::approx(t.inverse_transform_direction(math::right), math::forward, eps));

    Object& child = world.create("Child", &parent);
    child.transform().set_local_rotation(math::euler(90, 0, 0));
    // The child's own pitch applies before the parent's yaw: forward goes down and the yaw leaves
    // it there, while right is untouched by the pitch and yawed to -Z.
    EXPECT_TRUE(math::approx(child.transform().forward(), {0, -1, 0}, eps));
    EXPECT_TRUE(math::approx(child.transform().right(), {0, 0, -1}, eps));
    child.transform().set_position({10, 4, 0});
    // The world offset from the parent is {0, 4, 0}; the yaw doesn't affect it and the scale of 2
    // halves it.
    EXPECT_TRUE(math::approx(child.transform().local_position(), {0, 2, 0}, eps));

    Object& loose = world.create("Loose");
    loose.transform().set_position({5, 5, 5});
    loose.transform().set_rotation(math::euler(0, 30, 0));
    // Keeping the world pose means rewriting the local one: the local position becomes {-2.5, 2.5,
    // -2.5}, and the local yaw 30 - 90 = -60 degrees.
    loose.transform().set_parent(&parent);
    EXPECT_TRUE(math::approx(loose.transform().position(), {5, 5, 5}, eps)) << "re-parenting keeps the world pose";
    EXPECT_TRUE(same_rotation(loose.transform().rotation(), math::euler(0, 30, 0)));
}

}  // namespace
}  // namespace bc
