/*
 * Loads both process-wide mute switches from the settings on waking; with no settings store, both
 * become false, meaning unmuted.
 */
#include "menus/GameManager1.h"

#include "platform/engine/world.h"
#include "platform/services/settings_store.h"

namespace bc {

void GameManager1::awake() {
    const SettingsStore* settings = world().service<SettingsStore>();
    isSoundMute = settings && settings->get_string("Audio", "no") == "yes";
    isMusicMute = settings && settings->get_string("Music", "no") == "yes";
}

}  // namespace bc
