#include "weapon/simple_bullet_mover.h"

#include "weapon/bullet_manager.h"

namespace bc {

void simple_bullet_mover::set_final_target(Vec3 point) {
    final_target = point;
    transform().look_at(point);
}

void simple_bullet_mover::set_final_gb(ObjectRef target) {
    if (target) final_gb = target;
}

void simple_bullet_mover::update() {
    const Time& time = world().time();
    if (time.scale <= 0.0f) return;
    transform().set_position(math::move_towards(transform().position(), final_target, speed_of_bullet * time.delta));
    if (transform().position() == final_target) arrive();
}

// A bullet whose enemy is gone (or that had none) is removed all the same, never left
// hanging at its target point.
void simple_bullet_mover::arrive() {
    if (Object* target = final_gb.get(); target && target->compare_tag("enemy")) {
        bullet_damage_value = bullet_manager::Instance(world()).bullet_damage_capacity;
        world().send_message(*target, "damage_is"_msg, bullet_damage_value);
    }
    world().destroy(object());
}

}  // namespace bc
