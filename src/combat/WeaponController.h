#pragma once

#include <memory>
#include <vector>

#include "core/InGameGUI.h"
#include "platform/engine/world.h"
#include "platform/ui/picture.h"

namespace bc {

// The player's extra weapons: shows the current one, launches it when a touch begins inside
// the on-screen "fire_btn", and cycles through them with the switch button. With weapon 1 in
// hand it also tells the mission rules when the screen centre lies over an enemy, so the
// cross-hair turns red.
class WeaponController : public Behaviour {
    BC_BEHAVIOUR(WeaponController, Behaviour)

public:
    static constexpr float aim_reach = 1500.0f;

    // One entry per weapon, numbered from 1; entry 0 is empty.
    std::vector<ObjectRef> weapon_models;
    std::vector<ObjectRef> WeaponLists;
    int CurrentWeapon = 1;
    ObjectRef fire_btn;
    ObjectRef change_weapon;
    Ref<InGameGUI> gui_script;
    // Seconds after the start before a weapon may be launched.
    float delay_in_start = 0.0f;
    // Plays the new model's clip when the weapon is switched.
    bool play_anim = false;
    Vec2 raycasting_screen_vector{0.0f};
    std::vector<std::shared_ptr<Picture>> change_btn_texs;

    void change_weapon_pressed();

    void on_enable() override;
    void start() override;
    void update() override;

private:
    bool firing_permitted() const;
    void show_current_weapon();
    void check_enemy_in_sights();
    bool fire_touch_began() const;
    void launch_current();

    bool enabled_once_ = false;
    double started_at_ = 0.0;
};
BC_MESSAGES(WeaponController, BC_HANDLER(WeaponController, change_weapon_pressed))

}  // namespace bc
