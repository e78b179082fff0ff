/*
 * Follows touches from start to end to swap the button's picture and to move the zoom index, a
 * static of Gun rather than a field of the button. Update tests a touch against the image through
 * touched, shows the matching picture and then steps the index.
 */
#include "weapon/ZoomInOut.h"

#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "weapon/Gun.h"

namespace bc {

void ZoomInOut::awake() {
    if (Image* own = object().get<Image>()) {
        image = own->ref<Image>();
    } else {
        world().log().write("ZoomInOut: " + object().name() + " has no image to watch");
    }
}

bool ZoomInOut::touched(Vec2 screen_px) const {
    const Image* button = image.get();
    return button && button->visible() && world().system<Ui>().contains(*button, screen_px);
}

void ZoomInOut::show(const std::string& picture) {
    if (Image* button = image.get()) button->picture_name = picture;
}

void ZoomInOut::step_index() {
    // The limit is checked before the step, so a zoom-in press at 3 or a zoom-out press at 0
    // changes nothing.
    if (is_zoom_in && Gun::IndexZoom < highest_index) ++Gun::IndexZoom;
    if (!is_zoom_in && Gun::IndexZoom > lowest_index) --Gun::IndexZoom;
}

void ZoomInOut::update() {
    for (const Touch& t : world().system<Input>().touches()) {
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::Began && touched(t.position)) {
            // Ids are kept so that, with fingers 1 and 2 held, lifting 1 away from the button
            // leaves the active picture up until 2 lifts.
            held.push_back(t.id);
            show(active_picture);
        } else if (t.phase == TouchPhase::Ended && touched(t.position)) {
            show(normal_picture);
            step_index();
        }
        // A finger that slid off before lifting must not leave the button looking held.
        if (ended && std::erase(held, t.id) > 0 && held.empty()) show(normal_picture);
    }
}

}  // namespace bc
