#pragma once

#include "platform/engine/world.h"

namespace bc {

// The rating panel of the menu and of the mission: rate the game, close, or quit.
class rate_us_panel : public Behaviour {
    BC_BEHAVIOUR(rate_us_panel, Behaviour)

public:
    void rate_us_pressed();
    void rate_us_ingame_pressed();
    void close_ingame_pressed();
    void close_main_menu_pressed();

private:
    void click();
    void open_rating_link();
};
BC_MESSAGES(rate_us_panel, BC_HANDLER(rate_us_panel, rate_us_pressed), BC_HANDLER(rate_us_panel, rate_us_ingame_pressed),
            BC_HANDLER(rate_us_panel, close_ingame_pressed), BC_HANDLER(rate_us_panel, close_main_menu_pressed))

}  // namespace bc
