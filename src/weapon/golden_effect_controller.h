#pragma once

#include "platform/engine/world.h"
#include "platform/media/animation.h"

namespace bc {

// The bullet camera's flight: created at the rifle for a ring hit of 10 or more, it slows the
// game, flies to the hit point with its ride camera and delivers the score on arrival.
class golden_effect_controller : public Behaviour {
    BC_BEHAVIOUR(golden_effect_controller, Behaviour)

public:
    // Up while a bullet camera flight is on, until its ride camera is back at the player.
    static inline bool is_golden_bullet = false;
    // Kept for the scenes that read it; nothing scores through it.
    static inline int current_score = 0;

    static constexpr const char* cam_clip = "cam_anim1";
    // The flight lasts the ride camera's clip length divided by this, in game time.
    static constexpr float clip_to_flight = 14.5f;
    static constexpr float cam_clip_speed = 2.0f;
    static constexpr float launch_time_scale = 0.5f;
    static constexpr float slowest_time_scale = 0.1f;
    // How fast the time scale slides toward the slowest, per second of game time.
    static constexpr float slow_down_rate = 0.5f;

    ObjectRef cam_object;
    float speed_of_bullet = 200.0f;
    Vec3 final_target{0.0f};
    ObjectRef final_gb;
    int final_score_to_add = 0;
    float bullet_damage_value = 10.0f;
    bool start_movement = false;
    ObjectRef zoom_panel;
    Ref<Animation> cam_anim;
    float speed_lerper = 0.0f;
    float time_of_lerper = 0.25f;
    Vec3 start_position{0.0f};

    void set_final_target(Vec3 point);
    void set_final_gb(ObjectRef target);
    void set_final_score(int score);
    void start_moving();
    // Ends the flight: scores the target if it is still there, and hands back to the player.
    void manipulate_final_effect();

    void awake() override;
    void start() override;
    void update() override;

private:
    void find_cam_anim();
    void raise_ride_camera();
    void send_back_ride_camera();
};
BC_MESSAGES(golden_effect_controller, BC_HANDLER(golden_effect_controller, set_final_target),
            BC_HANDLER(golden_effect_controller, set_final_gb), BC_HANDLER(golden_effect_controller, set_final_score),
            BC_HANDLER(golden_effect_controller, start_moving),
            BC_HANDLER(golden_effect_controller, manipulate_final_effect))

}  // namespace bc
