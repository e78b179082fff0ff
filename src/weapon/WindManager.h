#pragma once

#include "core/InGameGUI.h"
#include "platform/engine/world.h"

namespace bc {

// Decides at mission start whether the level has wind and, if so, has the rifle's Wind draw
// one a frame later.
class WindManager : public Behaviour {
    BC_BEHAVIOUR(WindManager, Behaviour)

public:
    bool isWind = false;
    float min_wind_x = 0.0f;
    float max_wind_x = 0.0f;
    float min_wind_y = 0.0f;
    float max_wind_y = 0.0f;
    float windIntensity = 0.0f;
    Ref<InGameGUI> inGameGuiScript;

    // Turns a wind given as two components within the ranges into the strength 0..1.
    void WindUpdate(float x_val, float y_val);

    void start() override;

private:
    Task updatewindcall();
};
BC_MESSAGES(WindManager)

}  // namespace bc
