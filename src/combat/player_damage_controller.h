#pragma once

#include <memory>

#include "platform/engine/world.h"
#include "platform/ui/image.h"

namespace bc {

// The player's health: the enemy fire taken in this mission, the armour that absorbs it first,
// the short window after a light hit in which further light hits are ignored, the red flash
// that fades over that window, and death. The mission rules show health and shield from the
// damage it sends them.
class player_damage_controller : public Behaviour {
    BC_BEHAVIOUR(player_damage_controller, Behaviour)

public:
    // A hit of this much or more is never ignored, even inside a window.
    static constexpr float heavy_hit = 12.0f;
    static constexpr float deadly_damage = 100.0f;
    // Share of the way to see-through the flash goes each frame of a window.
    static constexpr float flash_fade = 0.05f;

    // Damage taken in this mission; negative while armour is left.
    float overall_damage = 0.0f;
    bool can_damage = true;
    bool is_player_dead = false;
    // The flash's colour, taken from it when the mission starts.
    float r = 1.0f;
    float g = 0.0f;
    float b = 0.0f;
    ObjectRef gui_obj;
    int level_no = 0;
    float healed_time = 1.2f;
    // The full-screen red flash; optional.
    Ref<Image> damage_shower_texture;

    // The window after a hit at this level: 1.2 s less 0.05 s a level, 0.3 s at the least.
    static float healed_time_for(int level);

    void make_damage(float amount);
    void use_medic_kit();

    void start() override;
    void update() override;

private:
    void wear_armour();
    void send_health();
    void show_flash(bool shown);
    // Switches the flash off at full opacity, ready for the next hit.
    void reset_flash();
    Task window_after_hit();

    std::shared_ptr<SequenceControl> window_;
};
BC_MESSAGES(player_damage_controller, BC_HANDLER(player_damage_controller, make_damage),
            BC_HANDLER(player_damage_controller, use_medic_kit))

}  // namespace bc
