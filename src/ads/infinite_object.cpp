#include "ads/infinite_object.h"

namespace bc {

void infinite_object::awake() {
    if (objCreated) {
        // Hidden at once, so that none of the copy's other behaviours starts before it goes.
        object().set_active(false);
        world().destroy(object());
        return;
    }
    object().keep_across_scenes();
    objCreated = true;
    kept_ = true;
}

// The kept object gone (its world ended), another may be kept.
void infinite_object::on_destroy() {
    if (kept_) objCreated = false;
}

}  // namespace bc
