/*
 * Spawns a projectile's effect with its own removal timer, separate from the projectile's
 * lifetime.
 */
#include "combat/DamageBase.h"

namespace bc {

void DamageBase::show_effect() {
    if (Effect.empty()) return;
    if (Object* effect = world().instantiate(Effect, transform().position(), transform().rotation())) {
        world().destroy(*effect, effect_lifetime);
    }
}

}  // namespace bc
