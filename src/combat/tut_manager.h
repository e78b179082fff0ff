#pragma once

#include <string>

#include "platform/engine/world.h"

namespace bc {

// Shows a new player where the enemy soldiers are: on the first three levels, at the start
// of the mission, one spinning marker flies from the camera to each living soldier.
class tut_manager : public Behaviour {
    BC_BEHAVIOUR(tut_manager, Behaviour)

public:
    static constexpr int last_level_with_help = 3;

    bool should_show_help = true;
    ObjectRef main_camera_obj;
    // Template of the marker.
    std::string enemy_hint_obj;

    // The mission has started (sent by the mission set-up, not in battles).
    void custom_start();
    // The player wants no more help: hides the manager.
    void stop_help();

private:
    void find_main_camera();
    void send_marker(const Vec3& from, Object& soldier);
};
BC_MESSAGES(tut_manager, BC_HANDLER(tut_manager, custom_start), BC_HANDLER(tut_manager, stop_help))

}  // namespace bc
