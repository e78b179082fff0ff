#pragma once

#include <vector>

#include "core/InGameGUI.h"
#include "core/time_controller.h"
#include "platform/engine/world.h"
#include "platform/ui/widget.h"

namespace bc {

// Turns the player's rig by finger drags. Each mission opens with a swing of the view to the
// level's start yaw; after that the view stays inside the level's look limits, a drag turns
// it by the field of view / 600 degrees per pixel times the player's sensitivity, and a
// constant scope sway drifts it, weaker the more stable the chosen rifle.
class MouseLook : public Behaviour {
    BC_BEHAVIOUR(MouseLook, Behaviour)

public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    // The player's look sensitivity, set by the sensitivity setting.
    static inline float sensitivity = 1.0f;

    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    // Smoothed yaw and pitch, and the targets they ease toward (degrees).
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationXtemp = 0.0f;
    float rotationYtemp = 0.0f;
    // Sway amplitudes and the current sway offsets added to the targets every step.
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    float noisedeltaX = 0.0f;
    float noisedeltaY = 0.0f;
    // The opening swing is over and the level's limits apply.
    bool is_flag_ignore_limit = false;
    float start_x_rot_value = 35.0f;
    float x_min_limit = 0.0f;
    float x_max_limit = 0.0f;
    float y_min_limit = 0.0f;
    float y_max_limit = 0.0f;

    Ref<InGameGUI> gui_script;
    Ref<time_controller> time_controller_script;
    // The zoom slider and the widget whose screen area it takes; drags there leave the view be.
    ObjectRef slider_obj;
    Ref<Widget> slider_tex;

    void on_enable() override;
    void start() override;
    void fixed_update() override;
    void update() override;

private:
    void read_level_limits();
    void set_sway_strength();
    bool playing() const;
    bool slider_shown() const;
    bool on_slider(Vec2 screen_px) const;
    bool began_on_slider(int touch_id) const;

    // Takes this frame's touches once, however many physics steps the frame has.
    void read_touches();
    void opening_swing();
    void aim();
    void limit_step();
    void update_sway();
    void smooth();
    void blend_rig(float pitch, float rate);

    long touches_frame = -1;  // the frame whose touches were last read
    // Drag movement of the frames since the last physics step that used it.
    Vec2 pending_drag{0.0f};
    bool drag_pending = false;
    // The first touch moves on the zoom slider in this frame.
    bool frame_on_slider = false;
    // Touches that began on the zoom slider and are still down.
    std::vector<int> slider_touches;
};
BC_MESSAGES(MouseLook)

}  // namespace bc
