#pragma once

#include <string>

#include "core/Singleton.h"

namespace bc {

// The process-wide bullet settings: the damage a bullet carries, the bullet camera's sound
// switch, and the tag of the enemies whose count decides a bullet camera.
class bullet_manager : public Singleton<bullet_manager> {
    BC_BEHAVIOUR(bullet_manager, Singleton<bullet_manager>)

public:
    float bullet_damage_capacity = 100.0f;
    bool is_sound_on = true;
    std::string enemy_tag = "enemy_soldier";

    // True when exactly one object carries enemy_tag: the last enemy earns the bullet camera.
    bool should_golden_bullet() const;
    // An empty tag is ignored.
    void set_enemy_tag(const std::string& tag);
    void set_bullet_damage_capacity(float value);
};
BC_MESSAGES(bullet_manager)

}  // namespace bc
