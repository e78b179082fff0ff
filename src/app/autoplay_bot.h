#pragma once

#include <optional>

#include "platform/engine/object_ref.h"
#include "platform/engine/random.h"
#include "platform/engine/math.h"

namespace bc {

class Camera;
class World;
class Gun;
class InGameGUI;
class MouseLook;

// The built-in player for tests, benchmarks and demonstrations. It plays through the same
// input a person gives: it taps start, drags the view towards the nearest board centre it can
// see (a soldier that is firing at it before any other target), zooms, waits for the sway to
// bring the cross-hair onto its aim point and fires, and waits for the bolt. Its aim point is
// off the centre by an error that shrinks as the skill (0 to 1) grows. When hurt it uses a
// medic kit, and when short of time or bullets an air strike. In a battle it plays the
// player's turns only, one shot each (the turn takes the controls away after it).
class AutoplayBot {
public:
    AutoplayBot(float skill, std::uint64_t seed = 1);

    // Looks at the scene and feeds this frame's input; call before each step.
    void drive(World& world);

private:
    // Where the bot aims: an offset in the board's own plane, so the point follows a board
    // (or a soldier's ring target) that moves.
    struct Aim {
        ObjectRef board;
        ObjectRef center;
        Vec2 offset{0.0f};  // along the board's right and up
        float ring_radius = 1.0f;
    };

    bool press_if_shown(World& world, const char* object_name);
    bool use_items(World& world, const InGameGUI& gui, const Gun& gun);
    void choose_target(World& world, const Vec3& eye, const Vec3& forward);
    void steer(World& world, const Vec3& eye, const Vec3& forward, float fov);
    bool cross_hair_on_aim(const Camera& camera, float tolerance);
    static std::optional<Vec3> aim_point(const Aim& aim);
    void lift_finger(World& world);

    float skill_;
    Random random_;
    std::optional<Aim> aim_;
    bool finger_down_ = false;
    Vec2 finger_{0.0f};
    double next_action_ = 0.0;
    double next_air_strike_ = 0.0;
};

}  // namespace bc
