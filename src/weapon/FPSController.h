#pragma once

#include "platform/engine/world.h"
#include "platform/media/camera.h"
#include "platform/physics/rigid_body.h"

namespace bc {

// The aiming rig's controller: turns FPSmain by the rifle's recoil kick and the breath-scaled
// scope sway, bobs and rolls the view camera, and shows or hides the camera that draws the
// rifle model. The rifle writes the kick, sway switch, sensitivity and roll every frame.
class FPSController : public Behaviour {
    BC_BEHAVIOUR(FPSController, Behaviour)

public:
    // The kick decays by this share of what is left every frame.
    static constexpr float kick_decay = 1.0f / 20.0f;
    // The breath value eases toward its target by this share every frame.
    static constexpr float breath_ease = 1.0f / 10.0f;

    Ref<Camera> FPSCamera;
    ObjectRef FPSmain;
    Ref<Camera> GunView;
    // The rig's body; its velocity drives the bob. The rig never walks, so it is usually absent.
    Ref<RigidBody> motor;
    // Look input; nothing in the game sets it.
    Vec2 mouseDirection{0.0f};
    float sensitivityXMult = 1.0f;
    float sensitivityYMult = 1.0f;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float delayMouse = 3.0f;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    // Scope sway on; the rifle sets it to its zoom state every frame.
    bool Noise = false;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationXtemp = 0.0f;
    float rotationYtemp = 0.0f;
    Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float noisedeltaX = 0.0f;
    float noisedeltaY = 0.0f;
    // Recoil kick in degrees of upward pitch; the rifle writes it on every shot.
    float stunY = 0.0f;
    float breathHolderValtarget = 1.0f;
    float breathHolderVal = 1.0f;
    // Movement direction, read by the rifle's bob.
    Vec3 direction{0.0f};
    // Change of the view camera's Euler angles since the previous frame, read by the rifle's bob.
    Vec3 rotationDif{0.0f};
    Vec3 lastRotation{0.0f};
    Vec3 localCameraPositionTemp{0.0f};
    Quat localCameraRotationTemp{1.0f, 0.0f, 0.0f, 0.0f};
    // Extra camera roll and tilt in degrees; the rifle sets it on bolt events and it decays to zero.
    Vec3 localCameraRotationOffset{0.0f};

    void HideGun(bool visible);
    Vec3 character_velocity() const;

    void start() override;
    void update() override;
    void fixed_update() override;

private:
    Object& turned() const;
    void update_sway();
    void turn_by_look();
    void record_camera_turn();
};
BC_MESSAGES(FPSController, BC_HANDLER(FPSController, HideGun))

}  // namespace bc
