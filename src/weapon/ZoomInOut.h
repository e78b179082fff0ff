#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/image.h"

namespace bc {

// A zoom-step button of the old scope controls, on an object with an Image. A touch that
// begins on it shows the active picture; a touch that ends on it shows the normal picture
// and steps the rifle's zoom index, up to 3 for the zoom-in button and down to 0 for the
// zoom-out one.
class ZoomInOut : public Behaviour {
    BC_BEHAVIOUR(ZoomInOut, Behaviour)

public:
    static constexpr int highest_index = 3;
    static constexpr int lowest_index = 0;

    bool is_zoom_in = true;
    std::string normal_picture;
    std::string active_picture;

    void awake() override;
    void update() override;

private:
    bool touched(Vec2 screen_px) const;
    void show(const std::string& picture);
    void step_index();

    Ref<Image> image;
    // Touches that began on the button and are still down.
    std::vector<int> held;
};
BC_MESSAGES(ZoomInOut)

}  // namespace bc
