#include "core/kill_camera_look.h"

#include "weapon/golden_effect_controller.h"

namespace bc {

// Only while the mission is played: the pause panel and the results are drawn as ever.
bool kill_camera_look::flight_shown() const {
    if (!golden_effect_controller::is_golden_bullet) return false;
    const InGameGUI* rules = gui.get();
    return !rules || (rules->Mode == 0 && !rules->outcome_decided());
}

void kill_camera_look::late_update() {
    const bool look = flight_shown();
    if (Object* bars = letterbox.get(); bars && bars->active_self() != look) bars->set_active(look);
    Object* layer = play_layer.get();
    if (look && !hid_play_layer_) {
        if (layer && layer->active_self()) {
            layer->set_active(false);
            hid_play_layer_ = true;
        }
    } else if (!look && hid_play_layer_) {
        hid_play_layer_ = false;
        // At the mission's end the rules have hidden the layer for good.
        const InGameGUI* rules = gui.get();
        if (layer && !(rules && rules->outcome_decided())) layer->set_active(true);
    }
}

}  // namespace bc
