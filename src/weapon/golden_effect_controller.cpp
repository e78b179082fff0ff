#include "weapon/golden_effect_controller.h"

#include <algorithm>

#include "platform/media/camera.h"
#include "weapon/Gun.h"
#include "weapon/bullet_manager.h"

namespace bc {

void golden_effect_controller::awake() {
    world().time().scale = launch_time_scale;
    is_golden_bullet = true;
    if (Object* panel = world().find_with_tag("zoom_panel")) {
        zoom_panel = panel->ref();
        panel->set_active(false);
    }
}

void golden_effect_controller::start() {
    speed_of_bullet = 5.0f;
    if (Object* voice = world().find_with_tag("interactive_sound")) {
        world().send_message(*voice, "play_golden_shot"_msg);
    }
    find_cam_anim();
    if (Animation* anim = cam_anim.get()) {
        if (AnimationState* clip = anim->state(cam_clip)) {
            if (clip->length() > 0.0f) time_of_lerper = clip->length() / clip_to_flight;
            clip->speed = cam_clip_speed;
        }
    }
    raise_ride_camera();
    start_position = transform().position();
}

void golden_effect_controller::set_final_target(Vec3 point) {
    final_target = point;
    transform().look_at(point);
}

void golden_effect_controller::set_final_gb(ObjectRef target) {
    if (target) final_gb = target;
}

void golden_effect_controller::set_final_score(int score) { final_score_to_add = score; }

void golden_effect_controller::start_moving() {
    start_movement = true;
    world().send_message(object(), "fade_out"_msg);
    world().time().scale = launch_time_scale;
    find_cam_anim();
    if (Animation* anim = cam_anim.get()) anim->cross_fade(cam_clip, 0.01f);
}

void golden_effect_controller::update() {
    Time& time = world().time();
    if (!start_movement || time.scale <= 0.0f) return;
    speed_lerper += time.delta / time_of_lerper;
    time.scale = math::move_towards(time.scale, slowest_time_scale, slow_down_rate * time.delta);
    transform().set_position(math::lerp(start_position, final_target, speed_lerper));
    // A target removed during the flight (another shot, the end of the mission) still ends it:
    // otherwise the game would hang in slow motion with the scope gone.
    if (speed_lerper >= 1.0f) manipulate_final_effect();
}

void golden_effect_controller::manipulate_final_effect() {
    start_movement = false;
    if (Object* target = final_gb.get(); target && target->compare_tag("shooting_target")) {
        bullet_damage_value = bullet_manager::Instance(world()).bullet_damage_capacity;
        world().send_message(*target, "bullet_hit_score"_msg, final_score_to_add);
    }
    world().time().scale = 1.0f;
    world().send_message(object(), "play_hit_sound"_msg);
    send_back_ride_camera();
    // The player may have lowered the scope during the flight.
    if (Object* panel = zoom_panel.get(); panel && Gun::Zooming) panel->set_active(true);
    if (Object* gui = world().find_with_tag("ingamegui")) {
        world().send_message(*gui, "check_again_remaining_targets"_msg);
    }
    world().destroy(object());
}

void golden_effect_controller::find_cam_anim() {
    if (cam_anim) return;
    if (Object* cam = cam_object.get()) {
        if (Animation* anim = cam->get<Animation>()) cam_anim = anim->ref<Animation>();
    }
}

// The player sees through the ride camera while it flies: it must draw above the view camera.
void golden_effect_controller::raise_ride_camera() {
    Object* cam = cam_object.get();
    Camera* ride = cam ? cam->get<Camera>() : nullptr;
    if (!ride) return;
    ride->set_enabled(true);
    const Camera* view = Camera::main(world());
    if (view && view != ride) ride->depth = std::max(ride->depth, view->depth + 1.0f);
}

void golden_effect_controller::send_back_ride_camera() {
    Object* cam = cam_object.get();
    if (!cam) {
        // Without a ride camera to fly back nothing else would lower the flag.
        is_golden_bullet = false;
        return;
    }
    cam->transform().set_parent(nullptr);
    if (Animation* anim = cam_anim.get()) anim->stop();
    if (world().send_message(*cam, "start_backing"_msg, object().ref())) return;
    // Nothing flies it back, so it goes now rather than hold the flag up for good.
    is_golden_bullet = false;
    world().destroy(*cam);
}

}  // namespace bc
