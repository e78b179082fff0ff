#include "battle/MouseLook_AI.h"

#include <algorithm>
#include <cmath>

#include "battle/guided_golden_shot_AI.h"
#include "platform/engine/math.h"
#include "platform/input/device.h"
#include "platform/media/camera.h"
#include "weapon/look_steps.h"

namespace bc {

namespace {

constexpr float swing_speed = 300.0f;  // degrees per second
constexpr float swing_blend_rate = 20.0f;
constexpr float aim_blend_rate = 5.0f;
constexpr float smoothing_divisor = 3.0f;
constexpr float swing_pitch_range = 40.0f;
constexpr float finger_sensitivity = 1.0f;
constexpr float full_turn = 360.0f;

float wrap_yaw(float yaw) { return std::fmod(yaw, full_turn); }

float yaw_of(const Vec3& dir) { return glm::degrees(std::atan2(dir.x, dir.z)); }
float pitch_of(const Vec3& dir) { return glm::degrees(std::asin(std::clamp(dir.y, -1.0f, 1.0f))); }

}  // namespace

void MouseLook_AI::on_enable() { begin_turn(); }

void MouseLook_AI::find_scene_parts() {
    if (!player) player = object().ref();
    if (!gui_script) {
        if (Object* rules = world().find_with_tag("ingamegui")) {
            if (auto* gui = rules->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
        }
    }
    if (!ai_manager_script) {
        if (Object* manager = world().find_with_tag("AI_Manager")) {
            if (auto* ai = manager->get<guided_golden_shot_AI>()) ai_manager_script = ai->ref<guided_golden_shot_AI>();
        }
    }
    if (!start_positions_script) {
        if (array_start_pos* record = array_start_pos::in_scene(world())) {
            start_positions_script = record->ref<array_start_pos>();
        }
    }
}

void MouseLook_AI::begin_turn() {
    is_over = false;
    find_scene_parts();
    if (Object* clock = time.get()) clock->set_active(false);
    array_start_pos* record = start_positions_script.get();
    if (record) record->is_wind = true;
    time_left = record ? record->total_time : 0.0f;
    time_to_shoot = static_cast<float>(world().random().range(earliest_shot_left, latest_shot_left + 1));
    once = false;
    temp = false;
    target_obj = {};
    if (record) read_level_limits(*record);
    minimumX = -full_turn;
    maximumX = full_turn;
    minimumY = -swing_pitch_range;
    maximumY = swing_pitch_range;
    if (Object* head = world().find_with_tag("head")) look_at(*head);
}

void MouseLook_AI::read_level_limits(const array_start_pos& record) {
    // x holds the largest value and y the smallest; a record given the other way round still
    // means the same range.
    x_min_limit = std::min(record.AI_rot_values_x.x, record.AI_rot_values_x.y);
    x_max_limit = std::max(record.AI_rot_values_x.x, record.AI_rot_values_x.y);
    y_min_limit = std::min(record.AI_rot_values_y.x, record.AI_rot_values_y.y);
    y_max_limit = std::max(record.AI_rot_values_y.x, record.AI_rot_values_y.y);
    start_x_rot_value = record.AI_rot_values_x.z;
}

// The view camera is carried by the rig, so the rig is turned for the camera to face the target
// and the aim angles are set to the same direction: the aim's blending then keeps the view on the target. The opening swing
// ends there too, so that the first turn does not swing the view off the target it picked.
// The camera need not look along the rig: the rifle's sway and kick turn it on the rig and
// stay from earlier turns. The rig is turned by that much less, so the camera itself faces the target.
void MouseLook_AI::look_at(const Object& target) {
    const Camera* view = Camera::main(world());
    const Vec3 eye = view ? view->transform().position() : transform().position();
    const Vec3 to_target = target.transform().position() - eye;
    if (glm::length(to_target) <= 0.0f) return;
    const Vec3 dir = glm::normalize(to_target);
    const Vec3 seen = view ? glm::inverse(transform().rotation()) * view->transform().forward() : math::forward;
    rotationX = rotationXtemp = yaw_of(dir) - yaw_of(seen);
    if (!is_flag_ignore_limit) start_x_rot_value = rotationX;
    rotationY = rotationYtemp = pitch_of(dir) - pitch_of(seen);
    transform().set_rotation(math::euler(-rotationY, rotationX, 0.0f));
}

void MouseLook_AI::update() {
    if (once) return;
    if (!temp) {
        if (Object* head = nearest_head(world(), transform())) {
            target_obj = head->ref();
            look_at(*head);
            temp = true;
        }
    }
    Random& random = world().random();
    x = random.range(-finger_step, finger_step);
    y = random.range(-finger_step, finger_step);
    time_left -= world().time().delta;
    if (InGameGUI* gui = gui_script.get()) gui->update_time_gui(time_left);
    // Without a target the clock still runs, so the turn ends as missed.
    if (is_over || !temp || time_left > time_to_shoot) return;
    if (guided_golden_shot_AI* manager = ai_manager_script.get()) manager->play_golden_shot();
    once = true;
    set_enabled(false);
}

void MouseLook_AI::fixed_update() {
    const InGameGUI* gui = gui_script.get();
    if (gui && gui->Mode != 0) return;
    if (!is_flag_ignore_limit) {
        opening_swing();
        return;
    }
    aim();
}

void MouseLook_AI::opening_swing() {
    rotationXtemp = math::move_towards(rotationXtemp, start_x_rot_value, swing_speed * world().time().delta);
    smooth();
    // Pitched the way the aim pitches, so the swing and the aim agree on where the target is.
    Transform& rig = transform();
    rig.set_rotation(
        math::slerp(rig.rotation(), math::euler(-rotationY, rotationX, 0.0f), swing_blend_rate * world().time().delta));
    if (rotationXtemp != start_x_rot_value) return;
    is_flag_ignore_limit = true;
    minimumX = x_min_limit;
    maximumX = x_max_limit;
    minimumY = y_min_limit;
    maximumY = y_max_limit;
}

void MouseLook_AI::aim() {
    // Only a phone's finger drifts the opponent's aim; elsewhere it stays where it looked.
    if (world().system<Device>().on_phone()) {
        sensitivityX = sensitivityY = finger_sensitivity;
        rotationXtemp += x * sensitivityX * sensitivity;
        rotationYtemp += y * sensitivityY * sensitivity;
        smooth();
        rotationX = wrap_yaw(rotationX);
        Transform& rig = transform();
        rig.set_rotation(
            math::slerp(rig.rotation(), math::euler(-rotationY, rotationX, 0.0f), aim_blend_rate * world().time().delta));
    }
    limit_targets();
}

void MouseLook_AI::limit_targets() {
    rotationXtemp = std::clamp(rotationXtemp, x_min_limit, x_max_limit);
    rotationYtemp = std::clamp(rotationYtemp, y_min_limit, y_max_limit);
}

void MouseLook_AI::smooth() {
    const float scale = world().time().scale;
    rotationX += scale * (rotationXtemp - rotationX) / smoothing_divisor;
    rotationY += scale * (rotationYtemp - rotationY) / smoothing_divisor;
    rotationY = std::clamp(rotationY, minimumY, maximumY);
    rotationX = std::clamp(rotationX, minimumX, maximumX);
}

}  // namespace bc
