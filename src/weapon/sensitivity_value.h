#pragma once

#include "platform/engine/world.h"
#include "platform/ui/slider.h"

namespace bc {

class SettingsStore;

// The look-sensitivity setting. The store keeps the sensitivity itself under "sen_value"
// (0.1 to 2, 1 when absent); the slider shows half of it.
class sensitivity_value : public Behaviour {
    BC_BEHAVIOUR(sensitivity_value, Behaviour)

public:
    Ref<Slider> sen_slider;

    // Bound to the slider: stores twice its value, kept within 0.1 and 2, and applies it.
    void on_slider_change();

    void on_enable() override;

private:
    // Shows the stored sensitivity on the slider and hands it to the look control.
    void apply_stored(SettingsStore& store);
    SettingsStore* store();
};
BC_MESSAGES(sensitivity_value, BC_HANDLER(sensitivity_value, on_slider_change))

}  // namespace bc
