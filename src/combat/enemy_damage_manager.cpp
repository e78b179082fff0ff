/*
 * Hits keep lowering the total, but only the first fatal one destroys the object.
 */
#include "combat/enemy_damage_manager.h"

namespace bc {

void enemy_damage_manager::damage_is(float amount) {
    total_health -= amount;
    if (total_health > 0.0f || removed) return;
    removed = true;
    world().destroy(object());
}

}  // namespace bc
