#pragma once

#include "core/InGameGUI.h"
#include "core/array_start_pos.h"
#include "platform/engine/world.h"

namespace bc {

class guided_golden_shot_AI;

// The simulated opponent's aim, enabled for each of its turns on the player's rig: runs the
// turn clock, turns the view to the target centre nearest the line of sight, lets a simulated
// finger drift the aim (on phones) and asks the turn manager to fire when 5 to 7 s are left.
class MouseLook_AI : public Behaviour {
    BC_BEHAVIOUR(MouseLook_AI, Behaviour)

public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    // The battle was left; a pending shot must not be fired.
    static inline bool is_over = false;
    static inline float sensitivity = 1.0f;

    static constexpr int earliest_shot_left = 5;  // seconds left on the clock, inclusive
    static constexpr int latest_shot_left = 7;
    static constexpr float finger_step = 0.18f;

    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationXtemp = 0.0f;
    float rotationYtemp = 0.0f;
    bool is_flag_ignore_limit = false;
    float start_x_rot_value = 35.0f;
    float x_min_limit = 0.0f;
    float x_max_limit = 0.0f;
    float y_min_limit = 0.0f;
    float y_max_limit = 0.0f;
    Ref<InGameGUI> gui_script;

    // The player's turn clock object, hidden while the opponent plays.
    ObjectRef time;
    Ref<guided_golden_shot_AI> ai_manager_script;
    ObjectRef player;
    float x = 0.0f;
    float y = 0.0f;
    float time_left = 0.0f;
    float time_to_shoot = 0.0f;
    bool temp = false;
    ObjectRef target_obj;
    bool once = false;
    Ref<array_start_pos> start_positions_script;

    void on_enable() override;
    void update() override;
    void fixed_update() override;

private:
    void find_scene_parts();
    void begin_turn();
    void read_level_limits(const array_start_pos& record);
    void look_at(const Object& target);
    void opening_swing();
    void aim();
    void limit_targets();
    void smooth();
};
BC_MESSAGES(MouseLook_AI)

}  // namespace bc
