#pragma once

#include "platform/engine/world.h"

namespace bc {

// A short-lived bullet that flies to a point and hurts the first enemy it enters.
class player_bullet_mover : public Behaviour {
    BC_BEHAVIOUR(player_bullet_mover, Behaviour)

public:
    static constexpr float flight_speed = 200.0f;
    static constexpr float life_seconds = 2.0f;
    static constexpr int damage_dealt = 2;

    Vec3 target{0.0f};

    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;
};
BC_MESSAGES(player_bullet_mover)

}  // namespace bc
