#pragma once

#include <memory>

#include "platform/engine/world.h"

namespace bc {

class SettingsStore;

// The start-up scene's controller: writes the first-run values, records the ad consent,
// starts the ad package and loads the menu behind the loading bar.
class preloadingscene : public Behaviour {
    BC_BEHAVIOUR(preloadingscene, Behaviour)

public:
    // Disregard the stored country (testing mode); read by the menu and the ad policy.
    static inline bool ignore_country = false;

    bool can_show_direct_rate_us = false;
    bool can_ignour_country = false;
    bool doNotIncreaseCoins = false;
    bool doNotAlterDateChecker = false;
    ObjectRef loading_panel;
    ObjectRef dialog;
    ObjectRef date_checker;

    void yes_consent(bool temp);
    void consent_taken();
    void start_loading();
    void now_start();
    void set_player_prefs();

    void awake() override;
    void on_enable() override;

private:
    SettingsStore& store();
    void enter_testing_mode();

    std::shared_ptr<AsyncLoad> asyncOperation;
    int default_coins = 10;
    bool first_enable_done = false;
};
BC_MESSAGES(preloadingscene, BC_HANDLER(preloadingscene, yes_consent), BC_HANDLER(preloadingscene, consent_taken),
            BC_HANDLER(preloadingscene, start_loading), BC_HANDLER(preloadingscene, now_start),
            BC_HANDLER(preloadingscene, set_player_prefs))

}  // namespace bc
