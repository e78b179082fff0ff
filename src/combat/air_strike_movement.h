#pragma once

#include "platform/engine/world.h"

namespace bc {

// The jet of an air strike: it comes in from behind the player, waits a moment, then flies
// over the field, and as it does every soldier dies, one every 0.1 s, and every other enemy
// is wrecked. It leaves 8 s after it came, or once the last soldier is dead if that is later.
class air_strike_movement : public Behaviour {
    BC_BEHAVIOUR(air_strike_movement, Behaviour)

public:
    static constexpr float lifetime = 8.0f;
    static constexpr float wait_before_flying = 1.5f;
    static constexpr float speed = 120.0f;
    static constexpr float distance_behind = 50.0f;
    static constexpr float distance_ahead = 150.0f;
    static constexpr float soldier_interval = 0.1f;
    static constexpr int enemy_damage = 1000;

    ObjectRef player_trans;
    Vec3 start_pos{0.0f};
    Vec3 final_pos{0.0f};
    bool can_move = false;
    bool call_destruction = false;

    void awake() override;
    void update() override;

private:
    Task take_off();
    Task leave();
    Task destroy_enemies();

    bool destruction_done_ = false;
};
BC_MESSAGES(air_strike_movement)

}  // namespace bc
