#pragma once

#include "core/InGameGUI.h"
#include "platform/engine/world.h"

namespace bc {

// The look of the bullet camera's flight, as a kill camera has it: black bars over the top and
// bottom of the view, and the mission's play layer (the in-mission panel with its counters,
// the cross-hair) out of the way, from the flight's start until its ride camera is back at the
// player. A pause, the mission's outcome or leaving the scene end the look at once; a resume
// during the flight brings it back.
class kill_camera_look : public Behaviour {
    BC_BEHAVIOUR(kill_camera_look, Behaviour)

public:
    // The letterbox bars, shown only during the look.
    ObjectRef letterbox;
    // The layer hidden during the look; the mission rules keep the say over it otherwise.
    ObjectRef play_layer;
    Ref<InGameGUI> gui;

    // After the frame's updates and timed sequences, so a flight that began or ended in this
    // frame shows right in the same frame's drawing.
    void late_update() override;

private:
    bool flight_shown() const;

    bool hid_play_layer_ = false;
};
BC_MESSAGES(kill_camera_look)

}  // namespace bc
