/*
 * Stays idle until start_backing hands it an object to watch, then moves its own object toward the
 * player each update and removes it on arrival.
 */
#include "weapon/goBack_to_player.h"

#include "weapon/golden_effect_controller.h"

namespace bc {

void goBack_to_player::awake() { find_player(); }

void goBack_to_player::find_player() {
    if (Object* player = world().find_with_tag("Player")) player_trans = player->ref();
}

void goBack_to_player::start_backing(ObjectRef target) {
    target_obj = target;
    start_going_back = true;
    // Looks again in case no player existed yet at awake.
    if (!player_trans) find_player();
}

void goBack_to_player::update() {
    if (!start_going_back) return;
    const Object* player = player_trans.get();
    if (!player) {
        // No player to fly to: the camera would wander forever with the flag up.
        arrive();
        return;
    }
    if (const Object* target = target_obj.get()) transform().look_at(target->transform().position());
    const Vec3 home = player->transform().position();
    // The step cannot pass the player. From 6 units away a step of 2 leaves 4, which is under the
    // arrival distance of 5 and counts as back.
    transform().set_position(math::move_towards(transform().position(), home, speed * world().time().delta));
    const Vec3 position = transform().position();
    if (glm::length(position - home) < arrival_distance) arrive();
}

void goBack_to_player::arrive() {
    start_going_back = false;
    golden_effect_controller::is_golden_bullet = false;
    world().destroy(object());
}

}  // namespace bc
