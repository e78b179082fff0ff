#include "weapon/wind_display.h"

#include <cmath>
#include <numbers>
#include <string>

#include "weapon/Wind.h"

namespace bc {

void wind_display::start() {
    object().set_active(false);
    // Every rifle may carry a Wind and the one drawn is the rifle active then, so the display
    // listens to them all, hidden rifles included. The HUD it sits on may first show after the
    // draw (at the start tap), so a wind already drawn is shown at once.
    for (const auto& o : world().objects()) {
        for (Wind* wind : o->get_all<Wind>()) {
            listen_to(*wind);
            if (wind->_gameWind) show_wind(wind->_gameWind->direction, wind->_gameWind->intensity);
        }
    }
}

void wind_display::listen_to(Wind& wind) {
    // The listener goes quiet once this display is removed.
    wind.onWindUpdate.push_back([self = ref<wind_display>()](Vec3 direction, float intensity) {
        if (wind_display* display = self.get()) display->show_wind(direction, intensity);
    });
}

void wind_display::show_wind(Vec3 direction, float intensity) {
    arrow_angle = std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
    // The front end turns an image by its object's own rotation about the screen's normal.
    if (Image* image = arrow.get()) image->object().transform().set_local_euler_angles({0.0f, 0.0f, arrow_angle});
    if (Text* text = strength_text.get()) text->text = "Wind " + std::to_string(std::lround(intensity));
    object().set_active(true);
}

}  // namespace bc
