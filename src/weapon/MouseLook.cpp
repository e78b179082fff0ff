/*
 * Turns finger drags into rig rotation in three stages: raw movement gathers in a pending drag,
 * physics steps add it and the sway to target angles, and the smoothed angles chase those targets
 * before the rig is blended toward them. Touches are read once a frame by whichever of the frame
 * and physics updates comes first. Until the opening swing reaches the start yaw, drags are
 * discarded and the level's limits wait in separate fields.
 */
#include "weapon/MouseLook.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/array_start_pos.h"
#include "core/game_data.h"
#include "platform/input/input.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"
#include "weapon/look_steps.h"

namespace bc {

namespace {

constexpr float swing_speed = 300.0f;  // degrees per second
constexpr float swing_blend_rate = 20.0f;
constexpr float aim_blend_rate = 9.0f;
constexpr float smoothing_divisor = 3.0f;
constexpr float pixels_per_fov_degree = 600.0f;
constexpr float swing_min_pitch = 0.0f;
constexpr float swing_max_pitch = 40.0f;

}  // namespace

void MouseLook::on_enable() {
    if (time_controller* clock = time_controller_script.get()) clock->shoot_pressed(false);
    InGameGUI::is_player_shoot = false;
    pending_drag = Vec2(0.0f);
    drag_pending = false;
}

void MouseLook::start() {
    read_level_limits();
    if (Object* rules = world().find_with_tag("ingamegui")) {
        if (auto* gui = rules->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
    }
    set_sway_strength();
}

void MouseLook::read_level_limits() {
    if (const array_start_pos* record = array_start_pos::in_scene(world())) {
        // The record keeps the maximum in x and the minimum in y; a record given the other
        // way round (as its own default is) still means the same range.
        minimumX = std::min(record->rot_x_limits.x, record->rot_x_limits.y);
        maximumX = std::max(record->rot_x_limits.x, record->rot_x_limits.y);
        start_x_rot_value = record->rot_x_limits.z;
    }
    // The level's range is set aside and the smoothing clamp opened wide for the swing. With
    // limits of 20 to 50, a yaw starting at 0 would otherwise jump to 20 instead of turning there.
    // The end of the swing copies the range back.
    x_min_limit = minimumX;
    x_max_limit = maximumX;
    y_min_limit = minimumY;
    y_max_limit = maximumY;
    minimumX = -360.0f;
    maximumX = 360.0f;
    minimumY = swing_min_pitch;
    maximumY = swing_max_pitch;
}

void MouseLook::set_sway_strength() {
    if (GameManager::level_no == 1) {
        noiseX = noiseY = 0.0f;
        return;
    }
    // Stability 1 sways 0.35 and 0.2; each level takes a quarter off, so 5 does not sway. A level
    // out of 0..5 (a damaged file) is held to that range, so the view neither flails nor sways
    // more than an unupgraded rifle's with no level stored.
    const int stability = std::clamp(game_data::Instance(world()).ist_damage, 0, 5);
    const float steps_to_steady = static_cast<float>(5 - stability);
    noiseX = 0.0875f * steps_to_steady;
    noiseY = 0.05f * steps_to_steady;
}

// Without a mission GUI the view counts as in play.
bool MouseLook::playing() const {
    const InGameGUI* gui = gui_script.get();
    return !gui || gui->Mode == 0;
}

bool MouseLook::slider_shown() const {
    const Widget* area = slider_tex.get();
    if (!area || !area->visible()) return false;
    const Object* slider = slider_obj.get();
    return !slider || slider->active_in_hierarchy();
}

// The visibility check comes first because it also proves that the widget dereferenced after it
// exists.
bool MouseLook::on_slider(Vec2 screen_px) const {
    return slider_shown() && world().system<Ui>().contains(*slider_tex, screen_px);
}

bool MouseLook::began_on_slider(int touch_id) const {
    return std::find(slider_touches.begin(), slider_touches.end(), touch_id) != slider_touches.end();
}

void MouseLook::read_touches() {
    const long frame = world().time().frame;
    if (frame == touches_frame) return;
    touches_frame = frame;
    const std::vector<Touch>& touches = world().system<Input>().touches();
    // Every new touch is checked, not just the first, so a second finger that began on the slider
    // is still recognised if it later becomes the first.
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began && on_slider(t.position)) slider_touches.push_back(t.id);
    }
    frame_on_slider = false;
    const bool aiming = is_flag_ignore_limit && playing();
    if (!touches.empty() && touches.front().phase == TouchPhase::Moved) {
        const Touch& first = touches.front();
        // The slider keeps a finger that began on it however far it moves.
        frame_on_slider = began_on_slider(first.id) || on_slider(first.position);
        if (!frame_on_slider && aiming) {
            pending_drag += first.delta;
            drag_pending = true;
        }
    }
    // Movement made during the swing or outside play is dropped, or it would turn the view in one
    // jump once aiming resumes.
    if (!aiming) {
        pending_drag = Vec2(0.0f);
        drag_pending = false;
    }
    // Lifted fingers are forgotten only after the slider test above, and must be, so that a later
    // touch with the same id is not taken for a slider drag.
    std::erase_if(slider_touches, [&](int id) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) {
            return t.id == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
    });
}

void MouseLook::update() {
    // A frame with no physics step keeps its drag for the next step.
    read_touches();
}

void MouseLook::fixed_update() {
    read_touches();
    if (!playing()) return;
    if (!is_flag_ignore_limit) {
        opening_swing();
        return;
    }
    // Sway and easing pause along with the drag, so the view holds still while the slider moves.
    if (frame_on_slider) return;
    aim();
    limit_step();
}

void MouseLook::opening_swing() {
    rotationXtemp = math::move_towards(rotationXtemp, start_x_rot_value, swing_speed * world().time().delta);
    smooth();
    blend_rig(rotationY, swing_blend_rate);
    // The exact comparison works because the target lands on the start yaw without overshooting.
    // From 0 to 35 with steps of 0.02 s it moves 6 degrees a step and arrives on the sixth.
    if (rotationXtemp != start_x_rot_value) return;
    is_flag_ignore_limit = true;
    minimumX = x_min_limit;
    maximumX = x_max_limit;
    minimumY = y_min_limit;
    maximumY = y_max_limit;
}

void MouseLook::aim() {
    Vec2 drag(0.0f);
    if (drag_pending) {
        // Emptied on use, so further physics steps in the same frame add only sway.
        drag = pending_drag;
        pending_drag = Vec2(0.0f);
        drag_pending = false;
        if (axes != RotationAxes::MouseXAndY) return;
        if (const Camera* view = Camera::main(world())) {
            // A narrower view turns less per pixel: 0.1 degrees at a field of view of 60, 0.05 at
            // 30.
            sensitivityX = sensitivityY = view->field_of_view / pixels_per_fov_degree;
        }
    }
    update_sway();
    rotationXtemp += drag.x * sensitivityX * sensitivity + noisedeltaX;
    rotationYtemp += drag.y * sensitivityY * sensitivity + noisedeltaY;
    smooth();
    blend_rig(-rotationY, aim_blend_rate);
}

// Holds the targets, while the smoothing clamps the angles themselves. An unbounded target would
// pile up beyond the limit, and a drag back would have to unwind the excess before the view moved.
void MouseLook::limit_step() {
    if (rotationXtemp < x_min_limit) {
        rotationXtemp = x_min_limit;
    } else if (rotationXtemp > x_max_limit) {
        rotationXtemp = x_max_limit;
    }
    if (rotationYtemp > y_max_limit) {
        rotationYtemp = y_max_limit;
    } else if (rotationYtemp < y_min_limit) {
        rotationYtemp = y_min_limit;
    }
}

void MouseLook::update_sway() { step_sway(world(), Vec2(noiseX, noiseY), noisedeltaX, noisedeltaY); }

void MouseLook::smooth() {
    const float scale = world().time().scale;
    // At normal time scale each step covers a third of the gap, so 30 degrees shrinks to 20 and
    // then to about 13.3. A scale of 0 freezes the angles.
    rotationX += scale * (rotationXtemp - rotationX) / smoothing_divisor;
    rotationY += scale * (rotationYtemp - rotationY) / smoothing_divisor;
    rotationY = clamp_between(rotationY, minimumY, maximumY);
    rotationX = clamp_between(rotationX, minimumX, maximumX);
}

void MouseLook::blend_rig(float pitch, float rate) {
    Transform& rig = transform();
    rig.set_rotation(math::slerp(rig.rotation(), math::euler(pitch, rotationX, 0.0f), rate * world().time().delta));
}

}  // namespace bc
