#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

class SettingsStore;

// The clip-size row shown without an upgrade of its own: the level pips and the next price.
class clip_size_controller : public Behaviour {
    BC_BEHAVIOUR(clip_size_controller, Behaviour)

public:
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    std::vector<int> upgrade_prices;
    std::vector<ObjectRef> blips;
    ObjectRef upgrade_btn;
    Ref<Text> upgrade_price_text;
    // The rifle number as text.
    std::string weapon_name;

    void awake() override;
    void on_enable() override;

private:
    SettingsStore& store() const;
    std::string key() const;
};
BC_MESSAGES(clip_size_controller)

}  // namespace bc
