#pragma once

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

class SettingsStore;

// A number display: the coin balance, the star total, the medic kits or the air strikes.
class show_values : public Behaviour {
    BC_BEHAVIOUR(show_values, Behaviour)

public:
    enum class value_type { coins = 0, stars = 1, medic = 2, airstrike = 3 };

    value_type type = value_type::coins;
    Ref<Text> text;

    // Reads the number of this display's type from the store and shows it.
    void show();
    // The sum of the star digits of the first `levels_count` levels of every mission.
    void cal_stars();

    void awake() override;
    void on_enable() override;
    void start() override;

private:
    // Levels per mission, as the menu's level selection counts them.
    static constexpr int levels_in_mission = 30;

    SettingsStore& store();
    void set_text(int number);

    int coins_count = 0;
    int medic = 0;
    int airstrike = 0;
    int total_str = 0;
    int levels_count = 0;
};
BC_MESSAGES(show_values, BC_HANDLER(show_values, show), BC_HANDLER(show_values, cal_stars))

}  // namespace bc
