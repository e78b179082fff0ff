#pragma once

#include "platform/engine/world.h"

namespace bc {

// Teaches a first-time player the mission screen: a chain of hint panels, each explaining one
// part of the screen, advanced by the panels' buttons until the fire button is explained. Once
// the chain is through, "tutorial" = 1 is stored and later missions show none of it.
class ingame_tutorial : public Behaviour {
    BC_BEHAVIOUR(ingame_tutorial, Behaviour)

public:
    // The panels in the order of the tutorial.
    ObjectRef bullets_point, total_bullets, remaning_time, score, wind_parameters, auto_golden_shot, stablizer,
        zoom_pan, aim, shoot;

    void total_bullets_tut();
    void time_tut();
    void score_tut();
    void wind_tut();
    // Answers "auto", which C++ keeps for itself as a name.
    void auto_tut();
    void stablizer_tut();
    void zoom();
    void aim_tut();
    void aim_tut_com();
    void shoot_tut();
    void shoot_tut_com();

    void on_enable() override;

private:
    void step(const ObjectRef& hide, const ObjectRef& show);

    bool enabled_once = false;
};
BC_MESSAGES(ingame_tutorial, BC_HANDLER(ingame_tutorial, total_bullets_tut), BC_HANDLER(ingame_tutorial, time_tut),
            BC_HANDLER(ingame_tutorial, score_tut), BC_HANDLER(ingame_tutorial, wind_tut),
            (::bc::Handler{::bc::Msg("auto"), &::bc::detail::thunk<&ingame_tutorial::auto_tut>}),
            BC_HANDLER(ingame_tutorial, stablizer_tut), BC_HANDLER(ingame_tutorial, zoom),
            BC_HANDLER(ingame_tutorial, aim_tut), BC_HANDLER(ingame_tutorial, aim_tut_com),
            BC_HANDLER(ingame_tutorial, shoot_tut), BC_HANDLER(ingame_tutorial, shoot_tut_com))

}  // namespace bc
