#include "combat/look_at_player.h"

namespace bc {

void look_at_player::start() {
    if (Object* found = world().find_with_tag("Player")) player = found->ref();
}

void look_at_player::update() {
    const Object* target = player.get();
    if (!target) return;
    const Vec3 to = target->transform().position() - transform().position();
    if (glm::length(to) < 1e-6f) return;
    const Quat facing = math::look_rotation(to);
    // Once it faces the player (within a hundredth of a degree) there is nothing left to turn.
    if (math::angle(transform().rotation(), facing) < settled_degrees) return;
    transform().set_rotation(math::slerp(transform().rotation(), facing, turn_fraction));
}

}  // namespace bc
