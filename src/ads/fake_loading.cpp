#include "ads/fake_loading.h"

#include <algorithm>

namespace bc {

void fake_loading::on_enable() {
    if (Image* bar = buttonToLoad.get()) bar->fill_method = FillMethod::Horizontal;
    set_fill(0.0f);
    canRun = true;
    // The set duration is taken once: on a later enabling `timeToLoad` holds the time
    // already run, and the bar restarts over the full duration instead.
    if (!duration_taken) {
        originalTime = timeToLoad;
        duration_taken = true;
    }
    timeToLoad = 0.0f;
}

void fake_loading::update() {
    if (!canRun) return;
    timeToLoad += world().time().delta;
    set_fill(originalTime > 0.0f ? timeToLoad / originalTime : 1.0f);
    if (timeToLoad > originalTime) finish();
}

void fake_loading::finish() {
    canRun = false;
    if (preloadingscene* controller = preloadingscene_script.get()) {
        controller->now_start();
    } else {
        world().log().write("fake_loading: no start-up controller to open the menu");
    }
}

void fake_loading::set_fill(float amount) {
    if (Image* bar = buttonToLoad.get()) bar->set_fill_amount(std::clamp(amount, 0.0f, 1.0f));
}

}  // namespace bc
