#pragma once

#include <array>
#include <vector>

#include "platform/engine/world.h"

namespace bc {

class SettingsStore;

// The mission buttons' locks: each time the mission selection is shown, the first two missions
// open by the player's star total over the three star strings.
class mission_sel_locking : public Behaviour {
    BC_BEHAVIOUR(mission_sel_locking, Behaviour)

public:
    // The open and the locked look of each mission button, by mission number.
    std::vector<ObjectRef> mission_unlocked;
    std::vector<ObjectRef> mission_locked;

    // The sum of the stars of levels 1 to 30 of every star string.
    static int star_total(const SettingsStore& store);

    void on_enable() override;

private:
    // Stars needed per mission; the third value is not applied to any button.
    static constexpr std::array<int, 3> unlock_values{0, 190, 390};
    int current_number_of_stars = 0;
};
BC_MESSAGES(mission_sel_locking)

}  // namespace bc
