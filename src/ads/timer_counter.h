#pragma once

#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

// The countdown shown with the cross-promotion interstitial: counts `total_time` seconds down
// in real time, so it runs on while the game is paused, showing the share left in its fill
// bar and the whole seconds in its text, then hides its own object.
class timer_counter : public Behaviour {
    BC_BEHAVIOUR(timer_counter, Behaviour)

public:
    float total_time = 5.0f;
    float max_time = 0.0f;
    double init_time = 0.0;
    double end_time = 0.0;
    float time_change_at = 0.0f;
    Ref<Image> filling_image;
    Ref<Text> counter_text;

    void on_enable() override;
    void update() override;
    void on_disable() override;
    void on_destroy() override;

private:
    void show_time_left();
};
BC_MESSAGES(timer_counter)

}  // namespace bc
