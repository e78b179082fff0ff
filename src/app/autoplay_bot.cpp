#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "combat/cal_board_score.h"
#include "combat/enemy_controller.h"
#include "combat/enemy_hit_relay.h"
#include "core/InGameGUI.h"
#include "platform/engine/world.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/media/camera.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/MouseLook.h"
#include "weapon/golden_effect_controller.h"

namespace bc {

namespace {

constexpr int bot_finger = 7;
// The most the bot's finger moves in one frame, in pixels: fast, but a hand's speed.
constexpr float max_drag_per_frame = 40.0f;
constexpr double press_pause = 0.3;
constexpr float steer_gain = 0.2f;

Gun* current_gun(Object& player) {
    GunHanddle* holder = player.get<GunHanddle>();
    return holder ? holder->CurrentGun.get() : nullptr;
}

// Below this health the bot takes a medic kit; with this little time or this few bullets left it
// calls an air strike.
constexpr int hurt_health = 60;
constexpr float short_of_time = 12.0f;
constexpr int short_of_bullets = 1;
// What the bot expects of an ordinary shot; an air strike's guided shot lands on a centre.
constexpr int expected_ring = 8;
constexpr int centre_score = 11;
// On an island the air strike's jet also takes out every soldier, and with them the targets
// left to score on: the bot calls it only to finish the mission or to stay alive.
constexpr int close_to_death = 25;
constexpr double air_strike_pause = 8.0;

// A soldier that has opened fire comes before every other target: it is the one hurting us.
bool is_firing_soldier(const Object& board) {
    const enemy_hit_relay* relay = board.get<enemy_hit_relay>();
    const Object* enemy = relay ? relay->enemy.get() : nullptr;
    const enemy_controller* soldier = enemy ? enemy->get<enemy_controller>() : nullptr;
    return soldier && !soldier->is_dead && !soldier->is_running;
}

}  // namespace

AutoplayBot::AutoplayBot(float skill, std::uint64_t seed) : skill_(std::clamp(skill, 0.0f, 1.0f)), random_(seed ^ 0x5eedb07ull) {}

bool AutoplayBot::press_if_shown(World& world, const char* object_name) {
    Object* target = world.find(object_name);
    return target && world.system<Ui>().press(*target);
}

bool AutoplayBot::use_items(World& world, const InGameGUI& gui, const Gun& gun) {
    if (gui.player_health < hurt_health && gui.total_medic_packs > 0 && press_if_shown(world, "medic_kit_btn")) {
        return true;
    }
    const int needed = gui.total_score_req - gui.current_score;
    const auto targets_left = static_cast<int>(world.find_all_with_tag("shooting_target").size());
    const bool short_of_shots = gui.time_remain < short_of_time || gui.bullet_remaining <= short_of_bullets ||
                                needed > expected_ring * std::min(targets_left, gui.bullet_remaining);
    const bool jet_comes = world.find_with_tag("enemy_soldier") != nullptr;
    const bool worth_it = jet_comes ? needed <= centre_score || gui.player_health < close_to_death : short_of_shots;
    const double now = world.time().real_now;
    // The guided shot fires the rifle itself, so it waits for a round in the chamber.
    if (!worth_it || gui.total_air_strikes <= 0 || now < next_air_strike_ || !gun.chambered() ||
        !world.find_with_tag("head")) {
        return false;
    }
    // An air strike that cannot play is kept; the bot gives it a while before it asks again.
    next_air_strike_ = now + air_strike_pause;
    return press_if_shown(world, "air_strike_btn");
}

void AutoplayBot::lift_finger(World& world) {
    if (!finger_down_) return;
    world.system<Input>().touch_up(bot_finger);
    finger_down_ = false;
}

void AutoplayBot::choose_target(World& world, const Vec3& eye, const Vec3& forward) {
    aim_.reset();
    const Physics& physics = world.system<Physics>();
    float best = 1e9f;
    bool best_firing = false;
    for (Object* head : world.find_all_with_tag("head")) {
        Object* board = head->transform().parent();
        if (!board) continue;
        const Vec3 centre = head->transform().position();
        const Vec3 to = centre - eye;
        auto hit = physics.raycast(eye, glm::normalize(to), glm::length(to) + 1.0f, ~(1u << 8));
        if (!hit || hit->object != board) continue;  // out of sight behind something
        const float off = math::angle(forward, to);
        const bool firing = is_firing_soldier(*board);
        if (firing != best_firing ? !firing : off >= best) continue;
        best = off;
        best_firing = firing;
        const cal_board_score* rings = board->get<cal_board_score>();
        Aim aim;
        aim.board = board->ref();
        aim.ring_radius = rings && !rings->distances.empty() ? rings->distances.back() : 1.0f;
        // The aim point is off the centre, inside a disc that shrinks as the skill grows.
        const float reach = aim.ring_radius * 1.4f * (1.0f - skill_) * std::sqrt(random_.value());
        const float turn = random_.range(0.0f, 6.2831853f);
        aim.center = head->ref();
        aim.offset = Vec2(std::cos(turn), std::sin(turn)) * reach;
        aim_ = aim;
    }
}

std::optional<Vec3> AutoplayBot::aim_point(const Aim& aim) {
    const Object* board = aim.board.get();
    const Object* center = aim.center.get();
    if (!board || !center) return std::nullopt;
    const Transform& t = board->transform();
    return center->transform().position() + t.right() * aim.offset.x + t.up() * aim.offset.y;
}

void AutoplayBot::steer(World& world, const Vec3& eye, const Vec3& forward, float fov) {
    // Steers on what the camera shows, sway and kick included, a fraction of the error a frame:
    // the look control smooths the drag, so a hand that chased the whole error would overshoot.
    const std::optional<Vec3> point = aim_point(*aim_);
    if (!point) return;
    const Vec3 d = glm::normalize(*point - eye);
    const float yaw_error = math::delta_angle(glm::degrees(std::atan2(forward.x, forward.z)),
                                              glm::degrees(std::atan2(d.x, d.z)));
    const float pitch_error = glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f))) -
                              glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    const float per_pixel = fov / 600.0f * std::max(MouseLook::sensitivity, 0.05f);
    Vec2 move = Vec2(yaw_error, pitch_error) * (steer_gain / per_pixel);
    move = glm::clamp(move, Vec2(-max_drag_per_frame), Vec2(max_drag_per_frame));
    if (std::abs(move.x) < 0.05f && std::abs(move.y) < 0.05f) return;

    const Device& device = world.system<Device>();
    const Vec2 screen = device.screen_size();
    Input& input = world.system<Input>();
    // The finger works in the left part of the screen, clear of the fire button and the slider.
    const bool off_pad = finger_.x < screen.x * 0.1f || finger_.x > screen.x * 0.6f || finger_.y < screen.y * 0.2f ||
                         finger_.y > screen.y * 0.8f;
    if (finger_down_ && off_pad) lift_finger(world);
    if (!finger_down_) {
        finger_ = Vec2(screen.x * 0.35f, screen.y * 0.5f);
        input.touch_down(bot_finger, finger_);
        finger_down_ = true;
        return;
    }
    finger_ += move;
    input.touch_move(bot_finger, finger_);
}

bool AutoplayBot::cross_hair_on_aim(const Camera& camera, float tolerance) {
    Object* board = aim_->board.get();
    const std::optional<Vec3> point = aim_point(*aim_);
    if (!board || !point) return false;
    const Vec3 origin = camera.transform().position();
    const Vec3 dir = camera.transform().forward();
    const Vec3 normal = board->transform().forward();
    const float facing = glm::dot(dir, normal);
    if (std::abs(facing) < 1e-4f) return false;
    const float along = glm::dot(*point - origin, normal) / facing;
    return along > 0.0f && glm::length(origin + dir * along - *point) <= tolerance;
}

void AutoplayBot::drive(World& world) {
    if (world.scene_name() != "1") {
        lift_finger(world);
        aim_.reset();
        return;
    }
    const double now = world.time().real_now;
    if (now < next_action_) return;
    Object* rules = world.find_with_tag("ingamegui");
    InGameGUI* gui = rules ? rules->get<InGameGUI>() : nullptr;
    if (!gui) return;
    if (gui->Mode == -1) {
        if (press_if_shown(world, "tap_to_start")) next_action_ = now + press_pause;
        return;
    }
    // The opponent plays its own battle turns; the bot takes a fresh aim at each of its own.
    if (gui->gameMode == 1 && InGameGUI::remain_round % 2 == 0) {
        lift_finger(world);
        aim_.reset();
        return;
    }
    Object* player = world.find_with_tag("Player");
    MouseLook* look = player ? player->get<MouseLook>() : nullptr;
    Gun* gun = player ? current_gun(*player) : nullptr;
    Camera* camera = Camera::main(world);
    if (gui->Mode != 0 || gui->is_game_ended || golden_effect_controller::is_golden_bullet || !look || !gun ||
        !camera || !look->is_flag_ignore_limit) {
        lift_finger(world);
        return;
    }
    if (use_items(world, *gui, *gun)) {
        lift_finger(world);
        aim_.reset();
        next_action_ = now + press_pause;
        return;
    }
    const Vec3 eye = camera->transform().position();
    if (!aim_ || !aim_point(*aim_)) choose_target(world, eye, camera->transform().forward());
    if (!aim_) {
        lift_finger(world);
        return;
    }
    steer(world, eye, camera->transform().forward(), camera->field_of_view);
    const float off = math::angle(camera->transform().forward(), *aim_point(*aim_) - eye);
    if (!Gun::Zooming) {
        if (off < 3.0f && gun->chambered() && press_if_shown(world, "zoom_btn")) next_action_ = now + press_pause;
        return;
    }
    const float tolerance = aim_->ring_radius * (0.04f + 0.2f * (1.0f - skill_));
    if (gun->chambered() && cross_hair_on_aim(*camera, tolerance)) {
        lift_finger(world);
        if (press_if_shown(world, "shoot_btn")) {
            aim_.reset();
            next_action_ = now + press_pause;
        }
    }
}

}  // namespace bc
