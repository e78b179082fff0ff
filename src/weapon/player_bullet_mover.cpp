/*
 * Moves a bullet toward its target each frame and removes it on arrival, on entering an enemy or
 * when its lifetime runs out.
 */
#include "weapon/player_bullet_mover.h"

#include "platform/physics/collider.h"

namespace bc {

void player_bullet_mover::start() {
    // A bullet given no target has nowhere to go.
    world().destroy(object(), target == Vec3(0.0f) ? 0.0f : life_seconds);
}

void player_bullet_mover::update() {
    // Exact equality relies on move_towards ending on the target itself; removal follows one
    // update later.
    if (transform().position() == target) {
        world().destroy(object());
        return;
    }
    transform().set_position(math::move_towards(transform().position(), target, flight_speed * world().time().delta));
}

void player_bullet_mover::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("Enemy")) return;
    world().send_message(other.object(), "damage"_msg, damage_dealt);
    world().destroy(object());
}

}  // namespace bc
