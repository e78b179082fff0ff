#pragma once

#include "platform/engine/world.h"

namespace bc {

class SettingsStore;

// The release-date gate: the menu's date-checked interstitials and the buttons that wait for
// the release stay off until today's date (UTC) reaches the release date. Once open, "dev_rel"
// = 1 keeps it open at every later start, whatever the date or the country.
class read_date : public Behaviour {
    BC_BEHAVIOUR(read_date, Behaviour)

public:
    // The gate is open; false at process start.
    static inline bool dev_release = false;

    int date = 0;
    int month = 0;
    int year = 0;
    int expected_date = 28;
    int expected_month = 5;
    int expected_year = 2016;

    void Check_For_Release();
    void compare_to_release();
    // The development build's testing mode lowers the expected year before checking again.
    void set_expected_year(int new_year) { expected_year = new_year; }

    void awake() override;

private:
    SettingsStore& store();
};
BC_MESSAGES(read_date, BC_HANDLER(read_date, Check_For_Release), BC_HANDLER(read_date, compare_to_release),
            BC_HANDLER(read_date, set_expected_year))

}  // namespace bc
