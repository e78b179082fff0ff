#pragma once

#include "platform/engine/behaviour.h"

namespace bc {

// Turns its object to the main camera's rotation every frame, after everything else has moved,
// so that a flat sign over a soldier (its health bar) always shows the camera its face.
class face_camera : public Behaviour {
    BC_BEHAVIOUR(face_camera, Behaviour)

public:
    void late_update() override;
};
BC_MESSAGES(face_camera)

}  // namespace bc
