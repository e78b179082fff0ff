/*
 * Chases a soldier's current position frame by frame. The soldier must be handed over before the
 * first update, because an empty reference destroys the marker.
 */
#include "combat/hint_mover.h"

namespace bc {

void hint_mover::get_enemy_obj(Object* soldier) { enemy_player = soldier ? soldier->ref() : ObjectRef{}; }

void hint_mover::update() {
    const Object* soldier = enemy_player.get();
    if (!soldier) {
        world().destroy(object());
        return;
    }
    const Vec3 target = soldier->transform().position();
    const float dt = world().time().delta;
    const Vec3 next = math::move_towards(transform().position(), target, speed * dt);
    transform().set_position(next);
    transform().rotate(Vec3(spin_degrees_per_second * dt, 0.0f, 0.0f));
    // The exact comparison relies on move_towards returning the target itself once the step covers
    // the remaining distance.
    if (next == target) world().destroy(object());
}

}  // namespace bc
