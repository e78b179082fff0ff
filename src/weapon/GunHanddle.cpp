#include "weapon/GunHanddle.h"

#include "core/game_data.h"

namespace bc {

void GunHanddle::start() {
    if (Guns.empty()) collect_guns();
    hand_camera_to_guns();
    SwitchGun(game_data::Instance(world()).get_ist_weapon_no());
}

// Rifles found on the rig are numbered from 1 like a list filled in the scene.
void GunHanddle::collect_guns() {
    Guns.emplace_back();
    for (Gun* gun : object().get_all_in_children<Gun>(true)) Guns.push_back(gun->ref<Gun>());
}

void GunHanddle::hand_camera_to_guns() {
    Camera* view = FPScamera.get();
    if (!view) return;
    for (const Ref<Gun>& entry : Guns) {
        if (Gun* gun = entry.get()) {
            gun->NormalCamera = FPScamera;
            gun->fovTemp = view->field_of_view;
        }
    }
}

bool GunHanddle::camera_enabled() const {
    const Camera* view = FPScamera.get();
    return view && view->is_active_and_enabled();
}

void GunHanddle::SwitchGun(int index) {
    if (!camera_enabled()) return;
    for (const Ref<Gun>& entry : Guns) {
        if (Gun* gun = entry.get()) gun->SetActive(false);
    }
    // With no rifle of that number nothing is left in hand, so the inputs reach none.
    CurrentGun.reset();
    if (index < 0 || index >= static_cast<int>(Guns.size())) return;
    GunIndex = index;
    CurrentGun = Guns[static_cast<std::size_t>(index)];
    if (Gun* gun = CurrentGun.get()) gun->SetActive(true);
}

void GunHanddle::SwitchGunNext() {
    const int count = static_cast<int>(Guns.size());
    if (count == 0) return;
    // Empty entries (entry 0 among them) hold no rifle and are passed over.
    int next = GunIndex;
    for (int tried = 0; tried < count; ++tried) {
        next = next + 1 >= count ? 0 : next + 1;
        if (Guns[static_cast<std::size_t>(next)]) break;
    }
    SwitchGun(next);
}

void GunHanddle::Shoot() {
    if (Gun* gun = CurrentGun.get()) gun->Shoot();
}

void GunHanddle::Zoom() {
    if (Gun* gun = CurrentGun.get()) gun->Zoom();
}

void GunHanddle::Reload() {
    if (Gun* gun = CurrentGun.get()) gun->Reload();
}

void GunHanddle::ZoomAdjust(int delta) {
    if (Gun* gun = CurrentGun.get()) gun->ZoomDelta(delta);
}

void GunHanddle::HoldBreath(int value) {
    Gun* gun = CurrentGun.get();
    FPSController* rig = gun ? gun->FPSmotor.get() : nullptr;
    if (rig) rig->breathHolderValtarget = static_cast<float>(value);
}

}  // namespace bc
