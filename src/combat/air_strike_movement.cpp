#include "combat/air_strike_movement.h"

namespace bc {

void air_strike_movement::awake() {
    Object* player = world().find_with_tag("Player");
    if (!player) {
        world().log().write("Player not found");
        world().destroy(object(), lifetime);
        return;
    }
    start_sequence(leave());
    player_trans = player->ref();
    // The world's forward as the jet sees it, at the turn it was made with.
    const Vec3 along = transform().inverse_transform_direction(math::forward);
    const Vec3 at = player->transform().position();
    start_pos = at - distance_behind * along;
    final_pos = at + distance_ahead * along;
    transform().set_position(start_pos);
    transform().look_at(at);
    if (Object* voice = world().find_with_tag("interactive_sound")) {
        world().send_message(*voice, "play_request_air_support"_msg, {}, false);
    }
    start_sequence(take_off());
}

Task air_strike_movement::take_off() {
    co_await wait_seconds{wait_before_flying};
    can_move = true;
}

void air_strike_movement::update() {
    if (!can_move || !player_trans) return;
    transform().set_position(math::move_towards(transform().position(), final_pos, speed * world().time().delta));
    if (!call_destruction) {
        call_destruction = true;
        start_sequence(destroy_enemies());
    }
}

// Gone from view at 8 s; the object itself stays until every soldier on its list has been
// told to die, so a long list is not cut short.
Task air_strike_movement::leave() {
    co_await wait_seconds{lifetime};
    for (Object* part : transform().children()) part->set_active(false);
    // A jet whose player went before it could fly has nothing to wait for.
    co_await wait_until{[this] { return destruction_done_ || !call_destruction; }};
    world().destroy(object());
}

Task air_strike_movement::destroy_enemies() {
    std::vector<ObjectRef> soldiers;
    for (Object* soldier : world().find_all_with_tag("enemy_soldier")) soldiers.push_back(soldier->ref());
    for (const ObjectRef& soldier : soldiers) {
        if (Object* alive = soldier.get()) {
            world().send_message(*alive, "die_with_air_strike"_msg, {}, false);
            co_await wait_seconds{soldier_interval};
        }
    }
    for (Object* enemy : world().find_all_with_tag("Enemy")) {
        world().send_message(*enemy, "damage"_msg, enemy_damage, false);
    }
    // The strike may have taken the last targets: the mission rules look, as after a shot, so
    // a mission that can no longer be won ends now instead of when its clock runs out.
    if (Object* rules = world().find_with_tag("ingamegui")) {
        world().send_message(*rules, "check_again_remaining_targets"_msg, {}, false);
    }
    destruction_done_ = true;
}

}  // namespace bc
