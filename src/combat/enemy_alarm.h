#pragma once

#include <memory>

#include "core/InGameGUI.h"
#include "platform/engine/world.h"

namespace bc {

// Alarms a level's soldiers: at the player's first shot, or after `alarm_after` seconds of
// play, whichever comes first, the rifle's alarm goes off (soldiers fire, "you are spotted");
// soldiers that arrive later (waves) are sent to fire as they appear.
class enemy_alarm : public Behaviour {
    BC_BEHAVIOUR(enemy_alarm, Behaviour)

public:
    // Seconds between the checks for newly arrived soldiers once alarmed.
    static constexpr float recheck_seconds = 0.25f;

    float alarm_after = 10.0f;
    bool alarmed = false;
    Ref<InGameGUI> gui_script;

    void start() override;
    void update() override;

private:
    bool shot_fired() const;
    void raise();
    Task keep_alarming();

    float played = 0.0f;
};
BC_MESSAGES(enemy_alarm)

}  // namespace bc
