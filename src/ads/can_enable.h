#pragma once

#include "platform/engine/world.h"

namespace bc {

// On a button or badge that waits for the release date or goes once ads are removed: checks
// each time its object is shown and hides the object when it must not be.
class can_enable : public Behaviour {
    BC_BEHAVIOUR(can_enable, Behaviour)

public:
    // The remove-ads button: hidden once ads are removed, and nothing else.
    bool is_remove_button = false;
    // Shown before the release date too.
    bool can_show_without_date = false;
    // A language button: never hidden.
    bool is_language_changer_button = false;

    // Only the ads-removed half of the check.
    void disable_obj();

    void on_enable() override;

private:
    bool ads_removed();
};
BC_MESSAGES(can_enable, BC_HANDLER(can_enable, disable_obj))

}  // namespace bc
