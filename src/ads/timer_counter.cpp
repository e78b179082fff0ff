#include "ads/timer_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bc {

void timer_counter::on_enable() {
    max_time = total_time;
    init_time = world().time().real_now;
    end_time = init_time + total_time;
    time_change_at = total_time - 1.0f;
    if (Image* bar = filling_image.get()) bar->fill_method = FillMethod::Radial360;
    show_time_left();
}

void timer_counter::update() {
    if (total_time > 0.0f) {
        total_time = static_cast<float>(end_time - world().time().real_now);
        show_time_left();
    }
    // Hiding resets the countdown for its next showing. A countdown set to no time at all
    // hides too, or it would cover the interstitial's close button for good.
    if (total_time <= 0.0f) object().set_active(false);
}

void timer_counter::on_disable() { total_time = max_time; }

void timer_counter::on_destroy() { total_time = max_time; }

void timer_counter::show_time_left() {
    const float left = std::max(total_time, 0.0f);
    // A countdown of no length has nothing left to show.
    if (Image* bar = filling_image.get()) bar->set_fill_amount(max_time > 0.0f ? left / max_time : 0.0f);
    set_text(counter_text, std::to_string(std::lround(std::fmod(left, 60.0f))));
}

}  // namespace bc
