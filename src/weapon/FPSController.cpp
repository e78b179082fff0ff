/*
 * Turns the aiming rig and bobs its view camera. Each frame update decays the kick, steps the
 * sway, folds both into the rig's rotation and last records how far the camera turned, so that
 * order matters. fixed_update separately eases the camera's local pose toward the rest pose saved
 * in start, with the bob and roll offset added. Both write absolute rotations built from saved
 * originals, so kick and roll fade without leaving a drift.
 */
#include "weapon/FPSController.h"

#include <cmath>

#include "weapon/look_steps.h"

namespace bc {

namespace {

const Vec3 left_axis = -math::right;

// Brings an angle just past a full turn back by one turn, then keeps it within [low, high].
float clamp_angle(float angle, float low, float high) {
    // Only one turn is taken off: 370 becomes 10, but 730 becomes 370 and is then cut to the upper
    // limit.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return clamp_between(angle, low, high);
}

}  // namespace

void FPSController::start() {
    if (!FPSCamera) {
        if (Camera* first = object().get_in_children<Camera>()) FPSCamera = first->ref<Camera>();
    }
    if (const Camera* view = FPSCamera.get()) {
        localCameraPositionTemp = view->transform().local_position();
        localCameraRotationTemp = view->transform().local_rotation();
        // Seeds the difference taken in record_camera_turn, so the first frame does not report the
        // camera's whole orientation as a turn.
        lastRotation = view->transform().euler_angles();
    }
    if (!motor) {
        if (RigidBody* body = object().get<RigidBody>()) motor = body->ref<RigidBody>();
    }
    if (RigidBody* body = motor.get()) body->set_freeze_rotation(true);
    // Recorded from the object the kick turns, so a rig placed with a turn does not get it twice.
    originalRotation = turned().transform().local_rotation();
}

Object& FPSController::turned() const {
    Object* main = FPSmain.get();
    return main ? *main : object();
}

// The argument is the wanted visibility: true turns the gun camera on, false turns it off.
void FPSController::HideGun(bool visible) {
    if (Camera* gun_view = GunView.get()) gun_view->set_enabled(visible);
}

Vec3 FPSController::character_velocity() const {
    const RigidBody* body = motor.get();
    return body ? body->velocity() : Vec3(0.0f);
}

void FPSController::update() {
    // Loses a twentieth per call whatever the frame time: a kick of 1 goes to 0.95, then 0.9025.
    stunY += (0.0f - stunY) * kick_decay;
    update_sway();
    turn_by_look();
    breathHolderVal += (breathHolderValtarget - breathHolderVal) * breath_ease;
    record_camera_turn();
}

void FPSController::update_sway() {
    if (!Noise) {
        // The deltas are added to the look angles every frame, so leftovers would keep turning the
        // view after the scope is left.
        noisedeltaX = noisedeltaY = 0.0f;
        return;
    }
    step_sway(world(), Vec2(noiseX, noiseY), noisedeltaX, noisedeltaY);
}

void FPSController::turn_by_look() {
    const float scale = world().time().scale;
    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    // The angle chases its target by a share: with delayMouse 3, scale 1 and a target of 9, it
    // goes 0, 3, 5. Slow motion slows the chase, and a scale of 0 stops it.
    rotationX += (rotationXtemp - rotationX) / delayMouse * scale;
    rotationY += (rotationYtemp - rotationY) / delayMouse * scale;
    // Angle and target restart together; resetting only one would make the view swing through a
    // full turn.
    if (rotationX >= 360.0f || rotationX <= -360.0f) rotationX = rotationXtemp = 0.0f;
    rotationX = clamp_angle(rotationX, minimumX, maximumX);
    rotationY = clamp_angle(rotationY, minimumY, maximumY);
    // The target is held to the limits too, or input past them would pile up and have to be undone
    // before the view came back.
    rotationYtemp = clamp_angle(rotationYtemp, minimumY, maximumY);
    const Quat yaw = math::angle_axis(rotationX, math::up);
    // The kick is added after the clamp and never stored in rotationY, so it may pass maximumY and
    // the aim returns as it decays.
    const Quat pitch = math::angle_axis(rotationY + stunY, left_axis);
    turned().transform().set_local_rotation(originalRotation * yaw * pitch);
}

void FPSController::record_camera_turn() {
    const Camera* view = FPSCamera.get();
    if (!view) return;
    const Vec3 now = view->transform().euler_angles();
    rotationDif = now - lastRotation;
    lastRotation = now;
}

void FPSController::fixed_update() {
    Camera* view = FPSCamera.get();
    const float speed = 0.5f * glm::length(character_velocity());
    // At rest the frequency is 0, so the sine is 0 and the cosine 1: the bob becomes a steady lift
    // of 0.3.
    float amplitude = 1.0f;
    float frequency = 0.0f;
    if (speed > 3.0f) {
        amplitude = 2.0f;
        frequency = 1.8f;
    } else if (speed > 1.0f) {
        frequency = 1.0f;
    }
    const float step = world().time().fixed_delta;
    // Decays before the camera check, so the roll runs out even without a view camera.
    localCameraRotationOffset = math::lerp(localCameraRotationOffset, Vec3(0.0f), 3.0f * step);
    if (!view) return;
    const float t = static_cast<float>(world().time().now);
    const Vec3 bob(amplitude * std::sin(frequency * t * 5.0f) * 0.2f, amplitude * std::cos(frequency * t * 10.0f) * 0.3f,
                   0.0f);
    Transform& camera = view->transform();
    camera.set_local_position(math::lerp(camera.local_position(), localCameraPositionTemp + bob, 3.0f * step));
    const Quat rest = math::euler(math::to_euler(localCameraRotationTemp) + localCameraRotationOffset);
    camera.set_local_rotation(math::slerp(camera.local_rotation(), rest, 3.0f * step));
}

}  // namespace bc
