/*
 * Whatever the ring score, the linked enemy receives the same fixed damage.
 */
#include "combat/enemy_hit_relay.h"

namespace bc {

void enemy_hit_relay::bullet_hit_score(int /*score*/) {
    if (Object* target = enemy.get()) world().send_message(*target, "damage_is"_msg, rifle_damage, false);
}

}  // namespace bc
