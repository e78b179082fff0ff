/*
 * Runs the player's extra weapons from a touch check made each frame. CurrentWeapon indexes the
 * parallel lists of models, launchers and button pictures, counting from 1. Everything in update()
 * depends on gui_script, looked up once by tag in on_enable(); while it is empty, nothing fires
 * and the sights are not checked. The launcher itself decides whether a shot goes off, so a touch
 * here is just a request.
 */
#include "combat/WeaponController.h"

#include "combat/WeaponLauncher.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/media/animation.h"
#include "platform/media/camera.h"
#include "platform/physics/physics.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "weapon/tracer_mover.h"

namespace bc {

namespace {

bool is_enemy(const Object& o) { return o.compare_tag("Enemy") || o.compare_tag("enemy_soldier"); }

// The hit collider may be a part of the enemy (the ring target laid over a soldier, a wheel).
bool on_an_enemy(const Object* hit) {
    // Climbs from the hit part through its parents, so a tag on the enemy's root is enough; a null
    // hit gives false.
    for (const Object* o = hit; o; o = o->transform().parent()) {
        if (is_enemy(*o)) return true;
    }
    return false;
}

}  // namespace

void WeaponController::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    if (Object* button = world().find("fire_btn")) fire_btn = button->ref();
    show_current_weapon();
    if (Object* rules = world().find_with_tag("ingamegui")) {
        if (InGameGUI* gui = rules->get<InGameGUI>()) gui_script = gui->ref<InGameGUI>();
    }
}

void WeaponController::start() { started_at_ = world().time().now; }

bool WeaponController::firing_permitted() const {
    const InGameGUI* gui = gui_script.get();
    // Without the rules object, outside Mode 0 or once the outcome is decided, both firing and the
    // sight check stop.
    return gui && gui->Mode == 0 && !gui->outcome_decided();
}

void WeaponController::update() {
    if (!firing_permitted()) return;
    if (CurrentWeapon == 1) check_enemy_in_sights();
    if (world().time().now >= started_at_ + delay_in_start && fire_touch_began()) launch_current();
}

void WeaponController::check_enemy_in_sights() {
    Camera* view = Camera::main(world());
    InGameGUI* gui = gui_script.get();
    if (!view || !gui) return;
    const Device& device = world().system<Device>();
    raycasting_screen_vector = Vec2(static_cast<float>(device.screen_width), static_cast<float>(device.screen_height)) * 0.5f;
    const Ray ray = view->screen_point_to_ray(raycasting_screen_vector);
    // The mask leaves out the tracer layer, so a tracer in flight is not taken for what the player
    // aims at.
    const auto hit = world().system<Physics>().raycast(ray.origin, ray.direction, aim_reach,
                                                       ~(1u << tracer_mover::own_layer));
    gui->set_red_cross_hair(hit && on_an_enemy(hit->object_ref.get()));
}

bool WeaponController::fire_touch_began() const {
    const Object* button = fire_btn.get();
    const Widget* widget = button && button->active_in_hierarchy() ? button->get<Widget>() : nullptr;
    if (!widget) return false;
    Ui& ui = world().system<Ui>();
    for (const Touch& touch : world().system<Input>().touches()) {
        // Just the beginning of a touch counts, so holding the button does not keep firing.
        if (touch.phase == TouchPhase::Began && ui.contains(*widget, touch.position)) return true;
    }
    return false;
}

void WeaponController::launch_current() {
    if (CurrentWeapon < 1 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return;
    if (Object* weapon = WeaponLists[static_cast<std::size_t>(CurrentWeapon)].get()) {
        if (WeaponLauncher* launcher = weapon->get<WeaponLauncher>()) launcher->shoot();
    }
}

void WeaponController::change_weapon_pressed() {
    const int weapons = static_cast<int>(WeaponLists.size()) - 1;
    if (weapons < 1) return;
    // Wraps within 1 to weapons: with three weapons, 1 becomes 2, 2 becomes 3, and 3 % 3 + 1 gives
    // 1 again.
    CurrentWeapon = CurrentWeapon % weapons + 1;
    show_current_weapon();
    // update() checks the sights for weapon 1 alone, so a red cross-hair would otherwise stay red
    // after switching away.
    if (InGameGUI* gui = gui_script.get(); gui && CurrentWeapon != 1) gui->set_red_cross_hair(false);
}

void WeaponController::show_current_weapon() {
    for (std::size_t i = 1; i < weapon_models.size(); ++i) {
        if (Object* model = weapon_models[i].get()) model->set_active(static_cast<int>(i) == CurrentWeapon);
    }
    const auto current = static_cast<std::size_t>(CurrentWeapon);
    if (current < weapon_models.size() && play_anim) {
        if (Object* model = weapon_models[current].get()) {
            if (Animation* clips = model->get<Animation>(); clips && !clips->default_clip.empty()) {
                clips->play(clips->default_clip);
            }
        }
    }
    // The picture list may be shorter than the model list; the button then keeps its old picture.
    if (current >= change_btn_texs.size()) return;
    if (Object* button = change_weapon.get()) {
        if (Image* picture = button->get<Image>()) picture->picture = change_btn_texs[current];
    }
}

}  // namespace bc
