#pragma once

#include "platform/engine/behaviour.h"

namespace bc {

// The process-wide sound switch every sound player reads. Each scene that plays sounds holds
// one of these; creating it reloads the switch from the settings ("Audio" = "yes" mutes).
class GameManager1 : public Behaviour {
    BC_BEHAVIOUR(GameManager1, Behaviour)

public:
    // True: sound effects and voice cues are muted.
    static inline bool isSoundMute = false;
    // True: the music is muted ("Music" = "yes").
    static inline bool isMusicMute = false;
    // True: the next time the menu starts it opens the level selection directly.
    static inline bool make_weapon_selection = false;

    void awake() override;
};
BC_MESSAGES(GameManager1)

}  // namespace bc
