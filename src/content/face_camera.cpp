/*
 * Copies the main camera's rotation, and leaves its object unturned while there is no main camera.
 */
#include "content/face_camera.h"

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/media/camera.h"

namespace bc {

void face_camera::late_update() {
    if (Camera* camera = Camera::main(world())) transform().set_rotation(camera->transform().rotation());
}

}  // namespace bc
