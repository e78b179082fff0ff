#pragma once

#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

class Wind;

// The HUD read-out of the drawn wind: an arrow turned to its direction and its strength.
// Its object stays hidden until a wind is drawn, so a level without wind never shows it; a
// wind drawn before the display first starts is shown when it does.
class wind_display : public Behaviour {
    BC_BEHAVIOUR(wind_display, Behaviour)

public:
    Ref<Image> arrow;
    Ref<Text> strength_text;
    // The arrow's turn in degrees, counter-clockwise from pointing right; the arrow's object
    // is turned by it about its Z axis, which the front end draws.
    float arrow_angle = 0.0f;

    // Shows the wind: the arrow along `direction`, the strength as a whole number.
    void show_wind(Vec3 direction, float intensity);

    void start() override;

private:
    void listen_to(Wind& wind);
};
BC_MESSAGES(wind_display)

}  // namespace bc
