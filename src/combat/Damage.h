#pragma once

#include "combat/DamageBase.h"

namespace bc {

struct Collision;

// Decides what a projectile does when it hits: direct damage to a destructible object, or,
// when explosive, damage and a push to everything around it as it goes off; on contact or,
// with HitedActive cleared, when its fuse runs out. Heavy projectiles also blow up the
// soldiers near the point of impact. Trigger contacts are left to what the projectile enters
// (soldiers take a tracer's damage through their own volume and then send it "Active").
class Damage : public DamageBase {
    BC_BEHAVIOUR(Damage, DamageBase)

public:
    // A projectile of more damage than this sends "explode" to every soldier when it hits.
    static constexpr int heavy_damage = 80;
    // The upward lift of an explosion's push.
    static constexpr float explosion_upwards = 3.0f;

    bool should_show_effect = false;
    bool Explosive = false;
    float ExplosionRadius = 20.0f;
    float ExplosionForce = 1000.0f;
    bool HitedActive = true;
    float TimeActive = 0.0f;
    float timetemp = 0.0f;
    bool is_rocket = false;

    void show_explosion();
    // Goes off: the area damage of an explosive projectile, then the projectile is removed.
    // A projectile goes off once, however many contacts or messages ask it to.
    void Active();

    void on_enable() override;
    void update() override;
    void on_collision_enter(const Collision& collision) override;

private:
    void apply_direct_damage(Object& other);
    void explode_area();
    void explode_soldiers();

    bool enabled_once_ = false;
    bool gone_off_ = false;
};
BC_MESSAGES(Damage, BC_HANDLER(Damage, show_explosion), BC_HANDLER(Damage, Active))

}  // namespace bc
