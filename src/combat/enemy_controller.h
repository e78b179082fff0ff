#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/InGameGUI.h"
#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/physics/rigid_body.h"

namespace bc {

class Collider;

// An enemy soldier: its health and the six ways it is hurt, its death (retagged
// "dead_soldier", removed 4 s later), the switch from moving to firing when alarmed, its
// bullets (every fifth aimed at the player's recorded position), and the paratrooper that
// drops 50 units onto its landing point before it fires.
class enemy_controller : public Behaviour {
    BC_BEHAVIOUR(enemy_controller, Behaviour)

public:
    // Positions in `animations` of the four clips the soldier plays.
    static constexpr std::size_t death_clip = 4;
    static constexpr std::size_t firing_clip = 5;
    static constexpr std::size_t explosion_death_clip = 6;
    static constexpr std::size_t moving_clip = 7;
    static constexpr int start_health = 100;
    // Within this distance of an "explode" point a soldier takes its damage.
    static constexpr float explode_radius = 15.0f;

    ObjectRef player;
    // Where the player stood when the soldier was first enabled; all its aim uses this point.
    Vec3 player_pos{0.0f};
    ObjectRef cam_transform;
    bool is_running = false;
    std::string current_animation;
    bool is_dead = false;
    Vec3 target_point{0.0f};
    int counter = 0;
    int health_value = start_health;
    bool is_soldier_dead = false;
    int bullet_count = 0;
    Ref<InGameGUI> gui_script;
    int my_pos_id = -1;

    // Set in the template.
    std::vector<std::string> animations;
    Ref<Animation> anim;
    std::string bullet_prefab;
    ObjectRef bullet_fire_pos;
    std::string blood_prefab;
    ObjectRef blood_ins_pos;
    std::string air_strike_explosion;
    ObjectRef arrow_ptr;
    ObjectRef health_dis_contrl;
    bool is_paratrooper = false;
    ObjectRef parachute_obj;
    // The invisible ring target over the body that the rifle scores; it goes at death, so a
    // dead soldier can no longer be scored.
    ObjectRef ring_target;

    void start_shooting();
    void damage();
    void damage_is(float amount);
    void explode(Vec3 point);
    void die_with_air_strike();
    void my_spawn_id(int index);

    void awake() override;
    void on_enable() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;

private:
    struct Death {
        std::size_t clip;
        float fade;
        bool stop_all;
    };

    bool mission_in_play() const;
    void fall_when_dead();
    void descend();
    Task landing();
    void keep_playing_current();
    void fire_bullet();
    Vec3 aim_point();
    void face_player();
    void keep_ring_facing();

    void bullet_entered(Object& bullet);
    // Subtracts, updates the bar, bleeds, and dies when the health is gone and the soldier is
    // not dead yet; `before_blood` runs between the bar and the blood.
    bool hurt(int amount, Death death, void (enemy_controller::*before_blood)() = nullptr);
    void warn_others_of_blast();
    void die(Death death);
    void stop_moving();
    const std::string& clip(std::size_t index) const;
    void cross_fade(const std::string& name, float fade);

    Ref<RigidBody> body;
    ObjectRef last_bullet;
    std::optional<Vec3> faced_from;  // where the soldier stood when it last turned to the player
    std::optional<Vec3> ring_faced_from;  // and when its ring target last did
    std::shared_ptr<SequenceControl> landing_sequence;
    bool enabled_once = false;
};
BC_MESSAGES(enemy_controller, BC_HANDLER(enemy_controller, start_shooting), BC_HANDLER(enemy_controller, damage),
            BC_HANDLER(enemy_controller, damage_is), BC_HANDLER(enemy_controller, explode),
            BC_HANDLER(enemy_controller, die_with_air_strike), BC_HANDLER(enemy_controller, my_spawn_id))

}  // namespace bc
