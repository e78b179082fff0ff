#include "weapon/turntable.h"

namespace bc {

// Real time, so the model keeps turning while a pop-up over the menu holds the game's time.
void turntable::update() {
    transform().rotate(Vec3(0.0f, degrees_per_second * world().time().unscaled_delta, 0.0f), Space::World);
}

}  // namespace bc
