#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace bc {

// What every projectile carries: how hard it hits, who fired it and the effect it leaves.
// Read the amount through this class (object.get<DamageBase>()->Damage): inside the subclass
// `Damage` the name is the class's own.
class DamageBase : public Behaviour {
    BC_BEHAVIOUR(DamageBase, Behaviour)

public:
    // Seconds an effect made by show_effect() stays in the scene.
    static constexpr float effect_lifetime = 3.0f;

    // Template of the hit or explosion effect; empty for none.
    std::string Effect;
    ObjectRef Owner;
    int Damage = 20;
    std::vector<std::string> TargetTag{"Enemy"};

    // Makes `Effect` at the projectile's position and rotation, removed after effect_lifetime.
    void show_effect();
};
BC_MESSAGES(DamageBase)

}  // namespace bc
