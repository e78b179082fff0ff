#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/media/audio_clip.h"

namespace bc {

// The health of a destructible object: projectiles take HP off it, and at 0 it is replaced
// by its destruction effect.
class DamageManager : public Behaviour {
    BC_BEHAVIOUR(DamageManager, Behaviour)

public:
    // The scene object named "parent" that destruction effects are put under, if any.
    ObjectRef parent;
    std::vector<std::shared_ptr<const AudioClip>> HitSound;
    // Template of the destruction effect; empty for none.
    std::string Effect;
    int HP = 100;

    void ApplyDamage(int damage);
    bool is_dead() const { return dead_; }

    void on_enable() override;

private:
    void die();

    bool enabled_once_ = false;
    // Dying already: a second blow in the same frame must not make a second wreck.
    bool dead_ = false;
};
BC_MESSAGES(DamageManager, BC_HANDLER(DamageManager, ApplyDamage))

}  // namespace bc
