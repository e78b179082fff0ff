#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/world.h"
#include "weapon/ShootingWind.h"

namespace bc {

// Draws the level's wind on "UpdateWind" and tells every listener of it. The wind is
// information for the player only; nothing bends the shot with it.
class Wind : public Behaviour {
    BC_BEHAVIOUR(Wind, Behaviour)

public:
    using Listener = std::function<void(Vec3 direction, float intensity)>;

    // The last Wind created; a handle, so it goes empty when that Wind is removed.
    static inline Ref<Wind> instance;

    bool haveWind = true;
    float minWindIntensity = 10.0f;
    float maxWindIntensity = 60.0f;
    std::vector<Listener> onWindUpdate;
    // The current wind; none before the first draw.
    std::optional<ShootingWind> _gameWind;

    void UpdateWind();

    void awake() override;
};
BC_MESSAGES(Wind, BC_HANDLER(Wind, UpdateWind))

}  // namespace bc
