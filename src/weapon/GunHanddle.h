#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/media/camera.h"
#include "weapon/Gun.h"

namespace bc {

// The rifle holder on the player's rig: hands the view camera to every rifle, keeps the one
// chosen in the weapon selection in hand and passes fire, zoom and reload on to it.
// `Guns` is numbered from 1 like the game's other rifle lists; entry 0 stays empty.
class GunHanddle : public Behaviour {
    BC_BEHAVIOUR(GunHanddle, Behaviour)

public:
    Ref<Camera> FPScamera;
    std::vector<Ref<Gun>> Guns;
    int GunIndex = 0;
    Ref<Gun> CurrentGun;

    void Shoot();
    void Zoom();
    void Reload();
    // Steps the rifle's legacy zoom index.
    void ZoomAdjust(int delta);
    // Sets the breath multiplier of the scope sway the rig eases toward.
    void HoldBreath(int value);
    // Takes the rifle of that number in hand; every rifle is put away first, so a number
    // without a rifle leaves none in hand. Nothing happens while the view camera is off.
    void SwitchGun(int index);
    // The next rifle in the list, wrapping to the first past the last.
    void SwitchGunNext();

    void start() override;

private:
    void collect_guns();
    void hand_camera_to_guns();
    bool camera_enabled() const;
};
BC_MESSAGES(GunHanddle, BC_HANDLER(GunHanddle, Shoot), BC_HANDLER(GunHanddle, Zoom), BC_HANDLER(GunHanddle, Reload),
            BC_HANDLER(GunHanddle, ZoomAdjust), BC_HANDLER(GunHanddle, HoldBreath),
            BC_HANDLER(GunHanddle, SwitchGun), BC_HANDLER(GunHanddle, SwitchGunNext))

}  // namespace bc
