#include "weapon/Wind.h"

namespace bc {

void Wind::awake() { instance = ref<Wind>(); }

void Wind::UpdateWind() {
    if (!haveWind) return;
    Random& random = world().random();
    const float a = random.range(-1.0f, 1.0f);
    const float b = random.range(-1.0f, 1.0f);
    const Vec3 raw(a, b, 0.0f);
    ShootingWind& drawn = _gameWind.emplace();
    // Two zero draws have no direction; the wind then blows along x.
    drawn.direction = glm::length(raw) > 0.0f ? glm::normalize(raw) : math::right;
    drawn.intensity = random.range(minWindIntensity, maxWindIntensity);
    // Copied, so a listener that registers another one does not disturb the walk.
    const std::vector<Listener> listeners = onWindUpdate;
    for (const Listener& listener : listeners) {
        if (listener) listener(_gameWind->direction, _gameWind->intensity);
    }
}

}  // namespace bc
