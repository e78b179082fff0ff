/*
 * Fires a mounted weapon at the player's position as recorded in start. While the mission is in
 * play, update turns the weapon and then either counts frames toward the next range check or tries
 * to shoot, depending on can_fire. With has_rocket set, fire_rocket_on picks the projectile, and
 * the shot count decides when the next phase is drawn.
 */
#include "combat/enemy_weapon_controller.h"

#include "combat/enemy_bullet_mover.h"

namespace bc {

namespace {

constexpr int frames_per_range_check = 5;
constexpr int aim_scatter = 4;  // whole units added to x and y, 0 to 3

// Climbs to the topmost ancestor, so the range is measured from the whole vehicle and not from the
// mount; an object without a parent is its own root.
Object& hierarchy_root(Object& object) {
    Object* at = &object;
    while (Object* up = at->transform().parent()) at = up;
    return *at;
}

}  // namespace

// The first enabling's set-up waits for the first frame, so that a level can set the weapon's
// template values on the enemy it has just placed.
void enemy_weapon_controller::start() {
    if (Object* found = world().find_with_tag("Player")) {
        player = found->ref();
        player_pos = found->transform().position();
    }
    if (has_rocket) {
        // The template's rate must be saved before draw_phase, which overwrites fire_rate with the
        // rate of the phase it draws.
        simple_fire_rate = fire_rate;
        rocket_fire_rate = 3.0f;
        draw_phase();
    }
    if (Object* rules = world().find_with_tag("ingamegui")) {
        if (auto* gui = rules->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
    }
}

// Without the mission rules (a scene that is not a mission) the weapon acts all the time.
bool enemy_weapon_controller::mission_in_play() const {
    const InGameGUI* gui = gui_script.get();
    return !gui || gui->Mode == 0;
}

void enemy_weapon_controller::update() {
    if (!mission_in_play()) return;
    transform().look_at(player_pos);
    if (can_fire) {
        shoot();
    } else {
        check_range();
    }
}

void enemy_weapon_controller::check_range() {
    if (++counter < frames_per_range_check) return;
    counter = 0;
    const Object* target = player.get();
    if (!target) return;
    const float distance = glm::length(target->transform().position() - hierarchy_root(object()).transform().position());
    // Nothing in this class clears can_fire again, so the weapon keeps firing after the player has
    // moved out of range.
    if (distance < min_distance) can_fire = true;
}

void enemy_weapon_controller::shoot() {
    const auto now = static_cast<float>(world().time().now);
    // next_fire_time holds the time of the last shot: with a shot at 10.0 s and a rate of 3, the
    // next one comes on the first frame after 13.0 s.
    if (!(now > next_fire_time + fire_rate)) return;
    next_fire_time = now;
    if (!has_rocket) {
        fire(bullet_prefab, false);
    } else if (fire_rocket_on) {
        fire(rocket_prefab, true);
        number_of_fire += 1;
        redraw_phase(rockets_per_phase);
    } else {
        fire(bullet_prefab, false);
        number_of_fire += 1;
        redraw_phase(bullets_per_phase);
    }
}

void enemy_weapon_controller::fire(const std::string& prefab, bool face_aim) {
    const Object* muzzle = bullet_pos.get();
    const Vec3 from = muzzle ? muzzle->transform().position() : transform().position();
    Object* shot = world().instantiate(prefab, from, math::identity());
    // Both offsets are drawn before the check for a failed instantiate, so the random sequence
    // advances equally either way.
    const float dx = static_cast<float>(world().random().range(0, aim_scatter));
    const float dy = static_cast<float>(world().random().range(0, aim_scatter));
    const Vec3 aim = player_pos + Vec3(dx, dy, 0.0f);
    if (!shot) return;
    if (auto* mover = shot->get<enemy_bullet_mover>()) mover->target = aim;
    if (face_aim) shot->transform().look_at(aim);
}

void enemy_weapon_controller::redraw_phase(int limit) {
    if (number_of_fire < limit) return;
    number_of_fire = 0;
    draw_phase();
}

void enemy_weapon_controller::draw_phase() {
    // The upper bound is exclusive, so the draw gives 0 or 1, and the same kind of phase can
    // follow itself.
    fire_rocket_on = world().random().range(0, 2) == 1;
    fire_rate = fire_rocket_on ? rocket_fire_rate : simple_fire_rate;
}

}  // namespace bc
