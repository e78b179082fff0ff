/*
 * Reads the one number chosen by type from the settings store and writes it to a text. Coins,
 * medic kits and air strikes are read directly, while stars are first summed by cal_stars into
 * total_str. on_enable sets levels_count before calling show, because cal_stars adds up nothing
 * while it is 0.
 */
#include "core/show_values.h"

#include <algorithm>
#include <string>

#include "platform/services/settings_store.h"

namespace bc {

SettingsStore& show_values::store() {
    return world().require_service<SettingsStore>("show_values needs the settings store");
}

void show_values::awake() {
    coins_count = store().get_int("total_coins");
    airstrike = store().get_int("air_strike_count");
    medic = store().get_int("medic_pack_count");
    cal_stars();
}

void show_values::on_enable() {
    levels_count = levels_in_mission;
    show();
}

void show_values::start() { levels_count = levels_in_mission; }

void show_values::show() {
    switch (type) {
        case value_type::coins:
            coins_count = store().get_int("total_coins");
            set_text(coins_count);
            break;
        case value_type::stars:
            cal_stars();
            set_text(total_str);
            break;
        case value_type::medic:
            medic = store().get_int("medic_pack_count");
            set_text(medic);
            break;
        case value_type::airstrike:
            airstrike = store().get_int("air_strike_count");
            set_text(airstrike);
            break;
        default:
            world().log().write("select your type");
            break;
    }
}

void show_values::cal_stars() {
    total_str = 0;
    for (const char* key : {"stars_value1", "stars_value2", "stars_value3"}) {
        const std::string stars = store().get_string(key);
        // Position 0 belongs to no level, so with 30 levels a 101-character string is read from 1
        // to 30. An empty string gives -1 and the loop is skipped.
        const int last = std::min(levels_count, static_cast<int>(stars.size()) - 1);
        for (int pos = 1; pos <= last; ++pos) {
            const char digit = stars[static_cast<std::size_t>(pos)];
            if (digit >= '0' && digit <= '9') total_str += digit - '0';
        }
    }
}

void show_values::set_text(int number) {
    if (Text* t = text.get()) t->text = std::to_string(number);
}

}  // namespace bc
