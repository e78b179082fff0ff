/*
 * Turns damage messages into HP loss and, once HP reaches 0, into a single death that swaps the
 * object for its effect.
 */
#include "combat/DamageManager.h"

#include "combat/clip_at_point.h"

namespace bc {

void DamageManager::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    if (Object* found = world().find("parent")) parent = found->ref();
}

void DamageManager::ApplyDamage(int damage) {
    if (HP < 0 || dead_) return;
    play_one_of_at_point(world(), HitSound, transform().position());
    HP -= damage;
    if (HP <= 0) die();
}

void DamageManager::die() {
    dead_ = true;
    if (!Effect.empty()) {
        Object* wreck = world().instantiate(Effect, transform().position(), transform().rotation());
        // The wreck goes under parent rather than under this object, which is about to be
        // destroyed.
        if (wreck && parent) wreck->transform().set_parent(parent.get(), true);
    }
    world().destroy(object());
}

}  // namespace bc
