/*
 * Runs a rifle: its shots, ammunition, scope and bob. Shoot casts a ray through the middle of the
 * screen, classify turns the hit into a score, a miss or a bullet camera, and cycle_action starts
 * the wait for the next round. From there gunState, advanced once per update, leads through
 * cooling, bolt and reload back to ready. AmmoIn counts the rounds that can be fired now and Clip
 * the refills left for it; a reload fills Clip, and the bolt then fills AmmoIn. The view is turned
 * by FPSController, to which the rifle writes its kick, roll, sway switch and sensitivity.
 */
#include "weapon/Gun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/target_controller.h"
#include "core/game_data.h"
#include "platform/input/device.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/guided_golden_shot.h"

namespace bc {

namespace {

// The rig may sit on another branch of the hierarchy than the rifle, so start searches down from
// the top.
Object& root_of(Object& object) {
    Object* o = &object;
    while (Object* parent = o->transform().parent()) o = parent;
    return *o;
}

// A rotation drawn uniformly over all orientations (Shoemake's method).
Quat random_rotation(Random& random) {
    const float u1 = random.value();
    const float u2 = random.value() * 2.0f * std::numbers::pi_v<float>;
    const float u3 = random.value() * 2.0f * std::numbers::pi_v<float>;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace

void Gun::awake() {
    // The rest pose that fixed_update adds the bob to; reading it later would take in a pose
    // already moved.
    rotationTemp = transform().local_rotation();
    positionTemp = transform().local_position();
    bullet_missed = 0;
    if (Animation* clips = object().get<Animation>()) animation_player = clips->ref<Animation>();
}

void Gun::start() {
    IndexZoom = 0;
    Zooming = false;
    set_shown(zoom_panel, false);
    if (FPSController* rig = root_of(object()).get_in_children<FPSController>()) FPSmotor = rig->ref<FPSController>();
    if (AudioSource* own = object().get<AudioSource>()) audiosource = own->ref<AudioSource>();
    // The unzoomed field of view, which update_view eases back to and SetActive restores.
    if (Camera* view = NormalCamera.get()) fovTemp = view->field_of_view;
    const game_data& data = game_data::Instance(world());
    AmmoIn = clip_size_bullets = data.ist_clip_size;
    read_screen_middle();
    if (!gui_script) {
        if (Object* rules = world().find_with_tag("ingamegui")) {
            if (InGameGUI* found = rules->get<InGameGUI>()) gui_script = found->ref<InGameGUI>();
        }
    }
    // The degrees the zoom slider can take off the widest view: a zoom level of 2 gives 2 * 5 + 15
    // = 25.
    zoom_threshold = static_cast<float>(data.zoom * 5 + 15);
}

void Gun::read_screen_middle() {
    const Device& device = world().system<Device>();
    screen_width_mid = static_cast<float>(device.screen_width / 2);
    screen_height_mid = static_cast<float>(device.screen_height / 2);
}

// --- Shot ---

bool Gun::chambered() const {
    // Two waits apply: the state has to be back at ready, which takes CooldownTime after a normal
    // shot, and FireRate has to have passed. With FireRate 0.5 and CooldownTime 1, a shot at 10.0
    // allows the next from about 11.0.
    return gunState == state_ready && AmmoIn >= 1 && static_cast<float>(world().time().now) > timefire + FireRate;
}

bool Gun::ready_to_fire() const {
    return Active && chambered() && !golden_effect_controller::is_golden_bullet && mission_takes_shots();
}

// A second shot during the bullet camera could remove its target before the flight scores it,
// and a shot after the outcome is decided could still change it.
bool Gun::mission_takes_shots() const {
    const InGameGUI* rules = gui_script.get();
    // Without game rules in the scene there is no outcome to protect, so shots are allowed.
    return !rules || !rules->outcome_decided();
}

void Gun::Shoot() {
    if (!ready_to_fire()) return;
    // Only stores the kick. The rig turns in its own update, so the ray cast below still follows
    // the aim from before the recoil.
    if (FPSController* rig = FPSmotor.get()) rig->stunY = KickPower;
    play_sound(SoundGunFire);
    // The shot is reported before classify reports its result, so the rules hear of the bullet
    // first and its score second.
    if (InGameGUI* rules = gui_script.get()) rules->bullet_shooted();
    classify(cast_shot());
    // Takes the round off AmmoIn, so the panel is refreshed only after it.
    cycle_action();
    show_bullets();
}

std::optional<RaycastHit> Gun::cast_shot() {
    Camera* main = Camera::main(world());
    // Without a main camera the shot counts as having hit nothing.
    if (!main) return std::nullopt;
    // Read again on every shot, so a resized window still shoots through its middle.
    read_screen_middle();
    const Ray ray = main->screen_point_to_ray(Vec2(screen_width_mid, screen_height_mid));
    // The mask has every layer bit set but that of ignored_layer, so objects there neither stop
    // nor receive the shot.
    return world().system<Physics>().raycast(ray.origin, ray.direction, shot_range, ~(1u << ignored_layer));
}

void Gun::classify(const std::optional<RaycastHit>& hit) {
    // The hit refers to its object by reference, so one that no longer resolves is treated as a
    // plain miss.
    Object* target = hit ? hit->object_ref.get() : nullptr;
    if (!target) {
        hit_nothing();
    } else if (target->compare_tag("blocker")) {
        hit_blocker();
    } else if (target->compare_tag("shooting_target")) {
        hit_target(*target, hit->point);
    } else {
        hit_other();
    }
}

// Raises the total of misses but leaves the consecutive count alone, unlike hit_blocker and
// hit_other.
void Gun::hit_nothing() {
    make_tracer();
    bullet_missed += 1;
    report_miss();
}

void Gun::hit_blocker() {
    make_tracer();
    bullet_missed += 1;
    cons_bullet_miss += 1;
    report_miss();
    cue_dont_waste_bullet();
    if (Object* marker = world().find_with_tag("hit_marker")) world().send_message(*marker, "show_miss_marker"_msg, {}, false);
}

void Gun::hit_target(Object& target, Vec3 point) {
    target_controller* board = target.get<target_controller>();
    if (guided_golden_shot::is_auto_shot) {
        // The automatic shot always lands on the centre it was aimed at.
        if (const Object* center = board ? board->center_transform.get() : nullptr) {
            // Replaced before scoring, so the score and the bullet camera's end point both use the
            // centre.
            point = center->transform().position();
        }
        // Used up by the first target hit, even when the board has no centre, so the next shot
        // scores where it lands.
        guided_golden_shot::is_auto_shot = false;
    }
    const int score = board ? board->bullet_hit_at(point.x, point.y, point.z) : 0;
    cons_bullet_miss = 0;
    // A high score is not sent here: the bullet camera carries it to the board on arrival. Lower
    // ones are delivered at once.
    if (score >= golden_score) {
        start_bullet_camera(target, point, score);
    } else {
        world().send_message(target, "bullet_hit_score"_msg, score);
    }
}

void Gun::hit_other() {
    bullet_missed += 1;
    cons_bullet_miss += 1;
    if (Object* voice = world().find_with_tag("interactive_sound")) {
        // The first miss always brings the voice line, and later ones only when the draw gives 0.
        // The counter was raised above, so 1 means this is the first.
        if (bullet_missed == 1 || world().random().range(0, 2) == 0) cue_dont_waste_bullet(*voice);
    }
    report_miss();
}

void Gun::start_bullet_camera(Object& target, const Vec3& point, int score) {
    const Object* marker = golden_bullet_pos.get();
    // Starts at the marker when one is set, otherwise at the rifle itself.
    const Vec3 at = marker ? marker->transform().position() : transform().position();
    Object* bullet = world().instantiate(golden_bullet_obj, at, math::identity());
    if (!bullet) {
        // Without a bullet camera nobody would deliver the score, so the board gets it now.
        world().send_message(target, "bullet_hit_score"_msg, score);
        return;
    }
    world().send_message(*bullet, "set_final_target"_msg, point);
    world().send_message(*bullet, "set_final_gb"_msg, target.ref());
    world().send_message(*bullet, "set_final_score"_msg, score);
}

void Gun::make_tracer() {
    const Camera* view = NormalCamera.get();
    if (Bullets.empty() || !view) return;
    // Pixel (0, 0) at the near plane is a corner of the view, not the middle the shot's ray goes
    // through.
    const Vec3 at = view->screen_to_world_point(Vec3(0.0f, 0.0f, view->near_clip));
    Object* tracer = world().instantiate(Bullets, at, view->transform().rotation());
    if (!tracer) return;
    tracer->transform().set_rotation(math::look_rotation(view->transform().forward()));
    world().destroy(*tracer, LifeTimeBullet);
}

void Gun::cue_dont_waste_bullet() {
    if (Object* voice = world().find_with_tag("interactive_sound")) cue_dont_waste_bullet(*voice);
}

void Gun::cue_dont_waste_bullet(Object& voice) { world().send_message(voice, "play_dont_waste_bullet"_msg); }

// A miss is reported as a score of 0, so the rules still hear about every shot that scored
// nothing.
void Gun::report_miss() {
    if (InGameGUI* rules = gui_script.get()) rules->add_score(0);
}

void Gun::cycle_action() {
    // Lets the next bolt movement eject one case again.
    boltout = false;
    if (Animation* clips = animation_player.get()) {
        // Stopped first, because play leaves a clip that is already running at its current time
        // and a quick second shot would not restart it.
        clips->stop();
        clips->play(ShootPose);
    }
    timefire = cooldowntime = static_cast<float>(world().time().now);
    // The normal path: one round goes and the rifle cools. When AmmoIn reaches 0, the ready state
    // starts the bolt or asks for a reload.
    if (!SemiAuto) {
        gunState = state_cooling;
        AmmoIn -= 1;
        return;
    }
    // With SemiAuto there is no cooling or bolt: the case flies at once and each shot uses up one
    // of Clip. With Clip at 1, this shot brings it to 0 and the next one requests a reload.
    eject_case();
    if (Clip < 1) {
        gunState = state_reload_requested;
    } else {
        AmmoIn = clip_size_bullets;
        show_bullets();
        Clip -= 1;
    }
}

void Gun::eject_case() {
    const Object* port = ShellSpawn.get();
    if (Shell.empty() || !port) return;
    Object* shell = world().instantiate(Shell, port->transform().position(), port->transform().rotation());
    if (!shell) return;
    if (RigidBody* body = shell->get<RigidBody>()) {
        body->add_force(port->transform().right() * shell_push);
        // The Euler angles of a random orientation serve as the torque, so each case tumbles
        // differently.
        body->add_torque(math::to_euler(random_rotation(world().random())) * shell_spin);
    }
    world().destroy(*shell, shell_life);
}

void Gun::show_bullets() {
    if (Object* panel = clip_size_panel.get()) world().send_message(*panel, "set_bullet_active"_msg, AmmoIn, false);
}

// --- Operations ---

void Gun::Zoom() {
    Zooming = !Zooming;
    show_overlays(Zooming);
    // During a bullet camera's flight its ride camera is the view: the scope picture would cover
    // it. The flight is handed the scope, to show on arrival when the rifle is still zoomed.
    if (!Zooming) return;
    if (auto* flight = world().find_first<golden_effect_controller>()) {
        flight->zoom_panel = zoom_panel;
        set_shown(zoom_panel, false);
    }
}

void Gun::show_overlays(bool zoomed) {
    set_shown(zoom_panel, zoomed);
    set_shown(non_zoom_panel, !zoomed);
}

// Leaving the scope for a reload or a rifle switch puts the normal overlay back, as unzooming does.
void Gun::drop_zoom() {
    // Only a zoomed rifle has hidden the normal overlay, so an unzoomed one leaves it as it is.
    if (Zooming) set_shown(non_zoom_panel, true);
    Zooming = false;
    set_shown(zoom_panel, false);
}

void Gun::Reload() {
    // Ignored while cooling, bolting or already reloading, so a running operation is not cut
    // short. The reload itself begins in the next state machine step.
    if (gunState == state_ready) gunState = state_reload_requested;
}

void Gun::SetActive(bool active) {
    Active = active;
    object().set_active(active);
    // Done when switching on as well as off, so a rifle is always taken up unzoomed and with its
    // normal field of view.
    drop_zoom();
    IndexZoom = 0;
    if (Camera* view = NormalCamera.get()) view->field_of_view = fovTemp;
}

void Gun::ZoomDelta(int delta) {
    // The size is cast before 1 is taken off, so an empty list gives -1 and then 0 instead of a
    // huge unsigned number. Three entries allow indexes 0 to 2.
    const int last = std::max(static_cast<int>(ZoomFOVLists.size()) - 1, 0);
    if (delta > 0) IndexZoom = std::min(IndexZoom + 1, last);
    if (delta < 0) IndexZoom = std::max(IndexZoom - 1, 0);
}

void Gun::autoaim() {
    is_autoaim = true;
    // A repeated call restarts the full time; the older timer would otherwise end the new aim
    // early.
    if (autoaim_sequence) stop_sequence(autoaim_sequence);
    autoaim_sequence = start_sequence(autoaim_timeout());
}

Task Gun::autoaim_timeout() {
    co_await wait_seconds{autoaim_seconds};
    is_autoaim = false;
}

void Gun::alarm_enemies() {
    for (Object* soldier : world().find_all_with_tag("enemy_soldier")) {
        world().send_message(*soldier, "start_shooting"_msg, {}, false);
    }
    if (Object* voice = world().find_with_tag("interactive_sound")) {
        world().send_message(*voice, "play_you_spotted"_msg);
    }
}

// --- Every frame ---

void Gun::update() {
    FPSController* rig = FPSmotor.get();
    const Camera* view = NormalCamera.get();
    // Stands before the early return, so a rifle without animations still hides its model while
    // zoomed.
    if (HideGunWhileZooming && rig && view && view->is_active_and_enabled()) rig->HideGun(!Zooming);
    // The bolt and reload steps use animation_player without checking it and rely on this test.
    if (!animation_player || !Active) return;
    // Goes first because starting a reload leaves the scope; the sway, sensitivity and field of
    // view set below then follow in the same frame.
    run_state_machine();
    hand_over_to_rig();
    update_view();
    // Sounds drop in pitch along with slow motion, but not below lowest_pitch, even when time
    // stands still.
    if (AudioSource* source = audiosource.get()) source->pitch = std::max(world().time().scale, lowest_pitch);
}

void Gun::hand_over_to_rig() {
    FPSController* rig = FPSmotor.get();
    if (!rig) return;
    rig->sensitivityXMult = rig->sensitivityYMult = Zooming ? MouseSensitiveZoom : MouseSensitive;
    rig->Noise = Zooming;
}

void Gun::update_view() {
    Camera* view = NormalCamera.get();
    if (!view) return;
    if (!Zooming) {
        // Leaving the scope closes a share of the gap per update, while the zoomed view below is
        // set at once.
        view->field_of_view += (fovTemp - view->field_of_view) * unzoom_ease;
    } else if (!ZoomFOVLists.empty()) {
        // A missing slider counts as 0, the widest view. With a zoom_threshold of 25, half the
        // slider takes off 12.5 degrees, and the result stops at zoom_floor_fov.
        const float slider = zoom_slider ? zoom_slider->value() : 0.0f;
        view->field_of_view = std::max(zoom_widest_fov - slider * zoom_threshold, zoom_floor_fov);
    }
}

// --- State machine ---

void Gun::run_state_machine() {
    switch (gunState) {
    case state_ready:
        if (AmmoIn < 1) {
            if (Clip < 1) {
                gunState = state_reload_requested;
            } else {
                start_bolt();
            }
        }
        break;
    case state_cooling:
        // After the last round this still passes through ready, where the next update finds AmmoIn
        // empty and starts the bolt.
        if (static_cast<float>(world().time().now) >= cooldowntime + CooldownTime) gunState = state_ready;
        break;
    case state_bolt:
        advance_bolt();
        break;
    case state_reload_requested:
        start_reload();
        break;
    case state_reloading:
        advance_reload();
        break;
    default:
        break;
    }
}

void Gun::start_bolt() {
    animation_player->cross_fade(BoltPose, clip_fade);
    gunState = state_bolt;
    roll_scope(Vec3(0.0f, 0.0f, 20.0f), 0.2f);
    play_sound(SoundBoltStart);
    // The caller has checked that Clip is at least 1. The refill is paid for here, but AmmoIn is
    // filled only when the bolt has finished.
    Clip -= 1;
}

void Gun::advance_bolt() {
    Animation& clips = *animation_player;
    // Playing the bolt alone ends the fade-in; a clip already playing keeps its time.
    if (clips.is_playing(BoltPose)) clips.play(BoltPose);
    const float progress = clip_progress(BoltPose);
    // boltout keeps this to one case per bolt, although the progress stays past BoltTime for many
    // frames.
    if (progress > BoltTime && !boltout) {
        eject_case();
        boltout = true;
        roll_scope(Vec3(0.0f, 0.0f, -5.0f), 0.1f);
    }
    if (progress > clip_done) {
        gunState = state_ready;
        AmmoIn = clip_size_bullets;
        show_bullets();
        clips.cross_fade(IdlePose, clip_fade);
        play_sound(SoundBoltEnd);
    }
}

void Gun::start_reload() {
    Animation& clips = *animation_player;
    // Without a reload clip or spare ammunition the state stays at requested: the rifle cannot
    // fire, and this is tried again every update. AmmoPack has to be at least 1 even with
    // InfinityAmmo.
    if (!clips.has_clip(ReloadPose) || AmmoPack < 1) return;
    clips.cross_fade(ReloadPose, clip_fade);
    gunState = state_reloading;
    drop_zoom();
    play_sound(SoundReloadStart);
}

void Gun::advance_reload() {
    if (!animation_player->has_clip(ReloadPose) || clip_progress(ReloadPose) <= clip_done) return;
    gunState = state_ready;
    // Fills Clip only. If AmmoIn is 0, the ready state goes straight on to the bolt, which loads
    // the rounds.
    refill_clips();
    if (Clip >= 1) {
        animation_player->cross_fade(IdlePose, clip_fade);
        play_sound(SoundReloadEnd);
    }
}

// Sets Clip rather than adding to it. With ClipSize 5 and AmmoPack 7, the first reload gives 5 and
// leaves 2, and the next gives 2 and leaves 0.
void Gun::refill_clips() {
    if (InfinityAmmo) {
        Clip = ClipSize;
    } else if (AmmoPack >= ClipSize) {
        AmmoPack -= ClipSize;
        Clip = ClipSize;
    } else {
        Clip = AmmoPack;
        AmmoPack = 0;
    }
}

float Gun::clip_progress(std::string_view clip) const {
    const Animation* clips = animation_player.get();
    const AnimationState* state = clips ? clips->state(clip) : nullptr;
    // A missing or stopped clip counts as finished, so with clip_done below 1 the bolt and reload
    // go on instead of waiting for an animation that no longer runs.
    if (!state || !state->is_playing()) return 1.0f;
    return state->normalized_time();
}

void Gun::roll_scope(const Vec3& offset, float kick) {
    FPSController* rig = FPSmotor.get();
    // The roll belongs to the scope picture, so an unzoomed view stays still. When zoomed, the
    // kick replaces whatever recoil is left.
    if (!rig || !Zooming) return;
    rig->localCameraRotationOffset = offset;
    rig->stunY = kick;
}

void Gun::play_sound(const std::shared_ptr<const AudioClip>& sound) {
    if (AudioSource* source = audiosource.get(); source && sound) source->play_one_shot(sound);
}

// --- Weapon bob ---

void Gun::fixed_update() {
    const FPSController* rig = FPSmotor.get();
    if (!rig || !Active) return;
    // Half the body's speed picks the bob: a velocity of 3 gives 1.5 and the middle setting, 5
    // gives 2.5 and the strongest. At rest the frequency is 0, which leaves a constant lift of
    // 0.05 * 0.3 = 0.015.
    const float speed = std::clamp(0.5f * glm::length(rig->character_velocity()), 0.0f, 10.0f);
    float amplitude = 0.05f;
    float frequency = 0.0f;
    if (speed > 2.0f) {
        amplitude = 0.2f;
        frequency = 1.4f;
    } else if (speed >= 1.0f) {
        amplitude = 0.1f;
        frequency = 1.0f;
    }
    const float t = static_cast<float>(world().time().now);
    const Vec3 offset(amplitude * std::sin(frequency * 5.0f * t) * 0.2f, amplitude * std::cos(frequency * 10.0f * t) * 0.3f,
                      0.0f);
    const float step = world().time().fixed_delta;
    // Moves a share of the way per step, 8% at a step of 0.02, so a change of speed blends in
    // without a jump.
    transform().set_local_position(math::lerp(transform().local_position(), positionTemp + offset, 4.0f * step));
    // Adds the view's latest turn to the rest pose, so the rifle swings with the camera and
    // settles once it stops.
    const Vec3 turn = math::to_euler(rotationTemp) + Vec3(rig->rotationDif.x, rig->rotationDif.y, rig->direction.x * 7.0f);
    transform().set_local_rotation(math::slerp(transform().local_rotation(), math::euler(turn), 3.0f * step));
}

}  // namespace bc
