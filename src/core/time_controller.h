#pragma once

#include <string>

#include "core/array_start_pos.h"
#include "platform/engine/world.h"

namespace bc {

class InGameGUI;

// Minutes and seconds as the clocks show them, each rounded on its own: 75 s reads "01:15",
// 65.7 s "01:06" and 59.6 s "00:60".
struct ClockReading {
    long minutes = 0;
    long seconds = 0;
    bool operator==(const ClockReading&) const = default;
};
ClockReading clock_reading(float seconds);
std::string clock_text(ClockReading reading);
std::string clock_text(float seconds);

// The mission clock: counts the level's time down and hands it to the display every frame.
// Each enabling restarts it (a battle enables it at each of the player's turns).
class time_controller : public Behaviour {
    BC_BEHAVIOUR(time_controller, Behaviour)

public:
    // Seconds left on the clock.
    static inline float time_left = 10.0f;

    ObjectRef shoot_btn;
    Ref<InGameGUI> gui_script;
    Ref<array_start_pos> env_meta_script;

    // While true the clock stands still.
    void shoot_pressed(bool val) { shoot_pres = val; }
    // Ends the clock and tells the object tagged "game_status", if any.
    void time_finished();

    void on_enable() override;
    void update() override;

private:
    void stop_for_the_turn();

    bool is_game_ended = false;
    bool shoot_pres = false;
};
BC_MESSAGES(time_controller, BC_HANDLER(time_controller, shoot_pressed), BC_HANDLER(time_controller, time_finished))

}  // namespace bc
