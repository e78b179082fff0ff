#pragma once

#include <string>

#include "core/InGameGUI.h"
#include "core/array_start_pos.h"
#include "platform/engine/world.h"

namespace bc {

// Sends soldiers in waves whenever few are left alive: after a start-up delay of four
// frames, each wave creates one soldier a frame, cycling through the level's spawn points from
// the first. Also keeps the process-wide rocket count for the player's launcher.
class enemy_spawner : public Behaviour {
    BC_BEHAVIOUR(enemy_spawner, Behaviour)

public:
    // The player's rockets, for the whole run; what earlier missions added stays.
    static inline int max_rockets = 0;
    static constexpr int smallest_wave = 3;
    static constexpr int startup_frames = 5;

    // Set in the scene.
    std::string enemy_soldier_prefab;
    int min_enemies = 0;
    int max_waves = 0;
    // Exclusive upper bound of a wave's size.
    int max_of_wave = smallest_wave + 1;

    Ref<array_start_pos> start_positions_script;
    int max_start_pos = 0;
    int current_wave = 0;
    bool can_gen_enemies = false;
    int number_to_generate = 0;
    int start_rand = 0;
    int counter = 0;
    bool waves_completed = false;
    Ref<InGameGUI> gui_script;

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    void finish();
    void wait_for_wave();
    void end_wave();
    void spawn_one();

    bool enabled_once = false;
};
BC_MESSAGES(enemy_spawner)

}  // namespace bc
