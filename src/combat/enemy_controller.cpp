/*
 * A soldier starts out running, switches to its firing clip when alarmed or landed, and ends in a
 * death clip. The current clip's name drives the shooting: whenever that clip is found not playing
 * it is started again, and each start of the firing clip releases one bullet. Damage from messages
 * and from bullets meets in hurt, which alone decides on death. Death changes the tag, so searches
 * for living soldiers skip the body while it waits to be removed. Aiming and facing use the player
 * position recorded at the first enabling, not the live one.
 */
#include "combat/enemy_controller.h"

#include "combat/DamageBase.h"
#include "combat/enemy_bullet_mover.h"
#include "combat/move_btmlinear_pts.h"
#include "core/GameManager.h"
#include "platform/media/camera.h"
#include "platform/physics/collider.h"
#include "weapon/golden_effect_controller.h"

namespace bc {

namespace {

constexpr float paratrooper_drop = 50.0f;
constexpr float landing_lowering = 0.3f;
constexpr float descent_speed = 45.0f;
constexpr float landed_distance = 0.2f;
constexpr float landing_wait = 0.5f;
// A paratrooper moves on one frame in this many.
constexpr int frames_per_step = 5;
constexpr int aimed_every = 5;
constexpr float clip_fade = 0.01f;
constexpr float bullet_death_fade = 0.1f;
constexpr float explosion_death_speed = 0.8f;
constexpr float removal_delay = 4.0f;
// Two such hits use up the starting health of 100.
constexpr int bullet_without_damage = 50;
constexpr int heavy_bullet = 80;  // above this a bullet's hit blasts the soldiers around
constexpr int damage_message = 200;
constexpr int explode_damage = 100;
constexpr int air_strike_damage = 1000;
constexpr int highest_arrow_level = 9;

}  // namespace

void enemy_controller::awake() {
    if (!is_paratrooper) return;
    // The landing point must be taken before the lift. Placed at height 0, the soldier starts at
    // 50 and comes down to -0.3.
    target_point = transform().position() - Vec3(0.0f, landing_lowering, 0.0f);
    transform().translate(Vec3(0.0f, paratrooper_drop, 0.0f), Space::World);
}

void enemy_controller::on_enable() {
    // Enabling the object again must not restart the clip, turn the soldier or record a new player
    // position.
    if (enabled_once) return;
    enabled_once = true;
    if (Object* found = world().find_with_tag("Player")) {
        player = found->ref();
        player_pos = found->transform().position();
    }
    if (Camera* main = Camera::main(world())) cam_transform = main->object().ref();
    is_running = true;
    // A paratrooper keeps the landing point that awake worked out.
    if (!is_paratrooper) target_point = Vec3(0.0f);
    cross_fade(clip(moving_clip), clip_fade);
    current_animation = clip(moving_clip);
    if (Object* rules = world().find_with_tag("ingamegui")) {
        if (auto* gui = rules->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
    }
    if (GameManager::level_no <= highest_arrow_level) set_shown(arrow_ptr, true);
    // A random heading, so soldiers placed together do not all look the same way.
    transform().rotate(Vec3(0.0f, static_cast<float>(world().random().range(0, 360)), 0.0f), Space::World);
    // Follows the random turn, which would otherwise leave the ring target facing elsewhere.
    keep_ring_facing();
    if (auto* own = object().get<RigidBody>()) body = own->ref<RigidBody>();
}

const std::string& enemy_controller::clip(std::size_t index) const {
    // The result is a reference, so the empty name has to outlive the call. An index past the list
    // gives this name, and the playing code ignores it.
    static const std::string none;
    return index < animations.size() ? animations[index] : none;
}

void enemy_controller::cross_fade(const std::string& name, float fade) {
    if (Animation* player_of_clips = anim.get(); player_of_clips && !name.empty()) player_of_clips->cross_fade(name, fade);
}

// Without the mission rules (a scene that is not a mission) the soldier acts all the time.
bool enemy_controller::mission_in_play() const {
    const InGameGUI* gui = gui_script.get();
    return !gui || gui->Mode == 0;
}

// --- Every frame ---

void enemy_controller::update() {
    if (is_dead || !mission_in_play()) {
        // A dead paratrooper still needs its fall started, even while the mission is not in play.
        if (is_dead && is_paratrooper) fall_when_dead();
        return;
    }
    if (is_running) {
        // Walking soldiers are moved by their path component, so here the count matters only to
        // paratroopers.
        if (++counter >= frames_per_step) {
            counter = 0;
            if (is_paratrooper) descend();
        }
    } else {
        face_player();
    }
    // Comes after the facing step, because a turn of the body clears the ring's record and the
    // ring must be turned back in the same frame.
    keep_ring_facing();
    keep_playing_current();
}

void enemy_controller::fall_when_dead() {
    // Runs on every frame after death, so both steps check first whether they are already done.
    if (Object* chute = parachute_obj.get(); chute && chute->active_self()) chute->set_active(false);
    RigidBody* own = body.get();
    if (own && !own->use_gravity()) {
        own->set_kinematic(false);
        own->set_use_gravity(true);
    }
}

void enemy_controller::descend() {
    // The step covers one frame's time but is taken on every fifth frame, so at a steady frame
    // rate the fall is about 45 / 5 = 9 units a second, or some 5.6 seconds for the whole drop.
    transform().set_position(math::move_towards(transform().position(), target_point, descent_speed * world().time().delta));
    const float left = glm::length(target_point - transform().position());
    face_player();
    if (left > landed_distance) return;
    // The soldier still counts as running during the landing wait, so this point is reached again;
    // the kept handle stops a second sequence from starting.
    if (!landing_sequence) landing_sequence = start_sequence(landing());
    set_shown(parachute_obj, false);
}

Task enemy_controller::landing() {
    co_await wait_seconds{landing_wait};
    // Ends the descent; the next update finds the firing clip not playing, starts it and fires the
    // first bullet.
    is_running = false;
    current_animation = clip(firing_clip);
}

// Turns about the vertical only, so that a soldier below or above the player stays upright.
// A soldier that has not moved since it last turned already faces the player: it is left as
// it is, so neither the turn nor physics following it costs anything.
void enemy_controller::face_player() {
    const Vec3 here = transform().position();
    if (faced_from && *faced_from == here) return;
    faced_from = here;
    const Vec3 to = Vec3(player_pos.x, here.y, player_pos.z) - here;
    // A soldier right above or below the player has no horizontal direction to turn to, so it
    // keeps its rotation.
    if (glm::length(to) > 1e-6f) transform().set_rotation(math::look_rotation(to));
    // Turning the body can turn the ring target with it, so the ring has to be aimed again
    // although the soldier has not moved.
    ring_faced_from.reset();
}

// The ring target faces the player's recorded position whichever way the soldier walks, so
// that the rifle always meets its rings face on; turned again only when the soldier moved.
void enemy_controller::keep_ring_facing() {
    Object* ring = ring_target.get();
    if (!ring) return;
    const Vec3 here = transform().position();
    if (ring_faced_from && *ring_faced_from == here) return;
    ring_faced_from = here;
    // Height is kept here, unlike in the body's turn, so the ring tilts towards a player above or
    // below.
    const Vec3 to = player_pos - ring->transform().position();
    if (glm::length(to) > 1e-6f) ring->transform().set_rotation(math::look_rotation(to));
}

void enemy_controller::keep_playing_current() {
    Animation* clips = anim.get();
    if (!clips || current_animation.empty() || clips->is_playing(current_animation)) return;
    clips->cross_fade(current_animation, clip_fade);
    // The rate of fire is thus set by the clip's length. No bullet leaves while the golden bullet
    // is active, though the animation goes on.
    if (current_animation == clip(firing_clip) && !golden_effect_controller::is_golden_bullet) fire_bullet();
}

void enemy_controller::fire_bullet() {
    const Object* muzzle = bullet_fire_pos.get();
    const Vec3 from = muzzle ? muzzle->transform().position() : transform().position();
    Object* bullet = world().instantiate(bullet_prefab, from, math::identity());
    // Worked out before the check, so the bullet count advances even when no bullet could be made.
    const Vec3 aim = aim_point();
    if (!bullet) return;
    // Has to be set at once: the mover turns towards its target when it starts and stays still
    // while the target is zero.
    if (auto* mover = bullet->get<enemy_bullet_mover>()) mover->target = aim;
}

// Scattered around the camera, except every fifth bullet, which goes straight at the player.
Vec3 enemy_controller::aim_point() {
    const Object* camera = cam_transform.get();
    const Vec3 eye = camera ? camera->transform().position() : player_pos;
    // The sideways offset is a whole number and the vertical one a fraction that leans downwards;
    // depth is not scattered.
    Vec3 aim{eye.x + static_cast<float>(world().random().range(-2, 2)), eye.y + world().random().range(-1.5f, 0.5f), eye.z};
    bullet_count += 1;
    if (bullet_count % aimed_every == 0) aim = player_pos;
    return aim;
}

// --- Messages ---

void enemy_controller::start_shooting() {
    // A paratrooper in the air ignores the alarm, since its landing sequence switches it to
    // firing.
    if (is_paratrooper || is_dead) return;
    is_running = false;
    current_animation = clip(firing_clip);
    stop_moving();
}

void enemy_controller::damage() {
    if (is_soldier_dead) return;
    hurt(damage_message, {death_clip, clip_fade, false});
    world().log().write("damage is called " + std::to_string(health_value));
}

void enemy_controller::damage_is(float amount) {
    if (is_soldier_dead) return;
    // The fraction is dropped, so 7.9 takes 7 health.
    hurt(static_cast<int>(amount), {death_clip, clip_fade, false});
}

void enemy_controller::explode(Vec3 point) {
    // The sender's message carries its own position, and a soldier farther than 15 units from it
    // is unharmed.
    if (is_soldier_dead || glm::length(transform().position() - point) > explode_radius) return;
    // Physics takes over before the damage is dealt, so the body is free to fall. The blast takes
    // 100, enough to kill even at full health.
    if (RigidBody* own = body.get()) {
        own->set_kinematic(false);
        own->set_use_gravity(true);
    }
    hurt(explode_damage, {explosion_death_clip, clip_fade, false});
}

void enemy_controller::die_with_air_strike() {
    if (is_soldier_dead) return;
    // The explosion appears only when this blow is the one that kills.
    if (hurt(air_strike_damage, {death_clip, clip_fade, false}) && !air_strike_explosion.empty()) {
        world().instantiate(air_strike_explosion, transform().position(), math::identity());
    }
}

void enemy_controller::my_spawn_id(int index) { my_pos_id = index; }

void enemy_controller::on_trigger_enter(Collider& other) {
    // One bullet hurts once, though it enters both the volume and the ring target of the body.
    if (!other.object().compare_tag("Bullet") || other.object().ref() == last_bullet) return;
    // Only the latest bullet is remembered, which is enough for one bullet entering several
    // colliders in turn.
    last_bullet = other.object().ref();
    bullet_entered(other.object());
}

void enemy_controller::bullet_entered(Object& bullet) {
    // The bullet is held by reference and looked up again after the damage, because it may be gone
    // by then.
    const ObjectRef hit_by = bullet.ref();
    const DamageBase* carried = bullet.get<DamageBase>();
    const int amount = carried ? carried->Damage : bullet_without_damage;
    // Exactly 80 is not heavy; 81 is.
    const bool heavy = carried && amount > heavy_bullet;
    if (hurt(amount, {death_clip, bullet_death_fade, true}, heavy ? &enemy_controller::warn_others_of_blast : nullptr)) {
        if (Object* still = hit_by.get()) world().send_message(*still, "Active"_msg, {}, false);
    }
}

// --- Damage and death ---

bool enemy_controller::hurt(int amount, Death death, void (enemy_controller::*before_blood)()) {
    health_value -= amount;
    // The bar gets the value as it is, which can be below zero.
    if (Object* bar = health_dis_contrl.get()) world().send_message(*bar, "change_health"_msg, health_value, false);
    if (before_blood) (this->*before_blood)();
    if (!blood_prefab.empty()) {
        const Object* at = blood_ins_pos.get();
        world().instantiate(blood_prefab, at ? at->transform().position() : transform().position(), math::identity());
    }
    // A bullet can still strike a dead body, which bleeds and loses health again but must not die
    // twice.
    if (health_value > 0 || is_soldier_dead) return false;
    die(death);
    return true;
}

void enemy_controller::warn_others_of_blast() {
    const Vec3 here = transform().position();
    for (Object* other : world().find_all_with_tag("enemy_soldier")) {
        // Those hit by the blast are hurt without a warning step of their own, so one blast does
        // not set off a chain.
        if (other != &object()) world().send_message(*other, "explode"_msg, here, false);
    }
}

void enemy_controller::die(Death death) {
    // Stops the per-frame work, so a dead soldier neither turns nor fires.
    is_dead = true;
    const std::string& name = clip(death.clip);
    Animation* clips = anim.get();
    // Bullet deaths cut off whatever is playing; the other deaths fade over it.
    if (clips && death.stop_all) clips->stop();
    if (clips && death.clip == explosion_death_clip) {
        if (AnimationState* state = clips->state(name)) state->speed = explosion_death_speed;
    }
    cross_fade(name, death.fade);
    current_animation = name;
    is_soldier_dead = true;
    // Retagging at once keeps the body out of blast warnings, alarms and the count that holds back
    // the next wave during the 4 seconds before removal.
    object().set_tag("dead_soldier");
    stop_moving();
    if (Object* ring = ring_target.get()) world().destroy(*ring);
    world().destroy(object(), removal_delay);
}

// A soldier that fires or dies leaves its path.
void enemy_controller::stop_moving() {
    // The path component is switched off, not removed, and a soldier without one is left alone.
    if (auto* mover = object().get<move_btmlinear_pts>()) mover->set_enabled(false);
}

}  // namespace bc
