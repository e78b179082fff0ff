#pragma once

#include <string>

#include "core/InGameGUI.h"
#include "platform/engine/world.h"

namespace bc {

// A mounted enemy weapon (on a vehicle, say) that turns to the player's recorded position and,
// once the player is in range, fires at it: bullets only, or in phases of rockets and bullets
// drawn again after every rocket and after every 50 bullets.
class enemy_weapon_controller : public Behaviour {
    BC_BEHAVIOUR(enemy_weapon_controller, Behaviour)

public:
    static constexpr int rockets_per_phase = 1;
    static constexpr int bullets_per_phase = 50;

    ObjectRef player;
    Vec3 player_pos{0.0f};
    int counter = 0;
    bool can_fire = false;
    float next_fire_time = 0.0f;
    float simple_fire_rate = 0.0f;
    float rocket_fire_rate = 3.0f;
    bool fire_rocket_on = false;
    int number_of_fire = 0;
    Ref<InGameGUI> gui_script;

    // Set in the template.
    float fire_rate = 0.04f;
    float min_distance = 0.0f;
    std::string bullet_prefab;
    std::string rocket_prefab;
    ObjectRef bullet_pos;
    bool has_rocket = false;

    void start_firing() { can_fire = true; }

    void start() override;
    void update() override;

private:
    bool mission_in_play() const;
    void check_range();
    void shoot();
    void fire(const std::string& prefab, bool face_aim);
    void redraw_phase(int limit);
    void draw_phase();
};
BC_MESSAGES(enemy_weapon_controller, BC_HANDLER(enemy_weapon_controller, start_firing))

}  // namespace bc
