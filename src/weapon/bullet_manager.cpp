/*
 * Counts the objects that carry the enemy tag at the moment of asking, and stores the settings
 * given to it.
 */
#include "weapon/bullet_manager.h"

namespace bc {

bool bullet_manager::should_golden_bullet() const { return world().find_all_with_tag(enemy_tag).size() == 1; }

void bullet_manager::set_enemy_tag(const std::string& tag) {
    if (!tag.empty()) enemy_tag = tag;
}

void bullet_manager::set_bullet_damage_capacity(float value) { bullet_damage_capacity = value; }

}  // namespace bc
