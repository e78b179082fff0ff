/*
 * Each frame moves the projectile one step towards a fixed aim point, and the frame after it gets
 * there removes it. Touching the player on the way deals damage without ending a bullet's flight.
 */
#include "combat/enemy_bullet_mover.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/physics/collider.h"

namespace bc {

// Level 1 gives 0, raised to 2; level 7 gives 3; level 30 gives 15, cut to 5.
float enemy_bullet_mover::bullet_damage(int level_no) { return static_cast<float>(std::clamp(level_no / 2, 2, 5)); }

void enemy_bullet_mover::start() {
    if (!is_rocket) damage = bullet_damage(GameManager::level_no);
    transform().look_at(target);
}

void enemy_bullet_mover::update() {
    if (target == Vec3(0.0f)) return;
    // Exact comparison relies on the last step ending on the target itself instead of passing it.
    if (transform().position() == target) {
        arrive();
        return;
    }
    transform().set_position(math::move_towards(transform().position(), target, speed * world().time().delta));
}

void enemy_bullet_mover::arrive() {
    if (is_rocket) {
        world().send_message(object(), "show_explosion"_msg, {}, false);
        // The draw is from 1, 2, 3 and 4, which makes the one chance in four.
        if (world().random().range(1, 5) == 3) {
            if (Object* player = world().find_with_tag("Player")) {
                world().send_message(*player, "make_damage"_msg, rocket_burst_damage, false);
            }
        }
    }
    world().destroy(object());
}

void enemy_bullet_mover::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    world().send_message(other.object(), "make_damage"_msg, damage, false);
    if (!is_rocket) return;
    world().send_message(object(), "show_explosion"_msg, {}, false);
    world().send_message(object(), "Active"_msg, {}, false);
}

}  // namespace bc
