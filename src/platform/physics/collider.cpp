#include "platform/physics/collider.h"

#include "platform/engine/world.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_scene.h"

namespace bc {

void Collider::on_enable() {
    physics_ = &world().system<Physics>();
    physics_->scene().add(*this);
}

void Collider::on_disable() { leave_physics(); }

void Collider::on_destroy() { leave_physics(); }

void Collider::leave_physics() {
    if (!physics_) return;
    physics_->scene().remove(*this);
    physics_ = nullptr;
}

void Collider::set_trigger(bool trigger) {
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    if (!physics_) return;
    // What it was touching as a solid it now enters as a trigger, and the other way round.
    physics_->scene().contacts().forget(*this);
    physics_->scene().reshape(*this);
}

void Collider::set_partners(std::uint32_t partners) {
    if (partners == partners_) return;
    partners_ = partners;
    // Pairs it may no longer make go with its old place in Bullet's world.
    if (physics_) physics_->scene().reshape(*this);
}

void Collider::shape_changed() {
    if (physics_) physics_->scene().reshape(*this);
}

Bounds Collider::bounds() const { return physics_ ? physics_->scene().bounds(*this) : Bounds{}; }

}  // namespace bc
