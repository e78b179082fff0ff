#pragma once

#include <string>

#include "platform/engine/world.h"

namespace bc {

class SettingsStore;

// One rifle view of the weapon selection: shows the locked view (price and buy button) or the
// owned view by "weapons_unlocked_" + number, and its turning model while it is shown.
class guns : public Behaviour {
    BC_BEHAVIOUR(guns, Behaviour)

public:
    int this_weapon_no = 1;
    ObjectRef locked_obj;
    ObjectRef unlocked_obj;
    // The rifle's 3D model in front of the menu camera, shown with this view.
    ObjectRef model;
    std::string weapon_string;

    static std::string unlocked_key(int weapon_no) { return "weapons_unlocked_" + std::to_string(weapon_no); }
    static bool owned(const SettingsStore& store, int weapon_no);

    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    SettingsStore& store() const;
};
BC_MESSAGES(guns)

}  // namespace bc
