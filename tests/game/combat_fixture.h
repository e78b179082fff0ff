#pragma once

#include <string>
#include <vector>

#include "combat/enemy_controller.h"
#include "platform/engine/world.h"
#include "support/test_world.h"

namespace bc::combat_test {

// Stands in for the player's damage: records every "make_damage" it is sent.
class PlayerStandIn : public Behaviour {
    BC_BEHAVIOUR(PlayerStandIn, Behaviour)

public:
    std::vector<float> damage;
    void make_damage(float amount) { damage.push_back(amount); }
};
BC_MESSAGES(PlayerStandIn, BC_HANDLER(PlayerStandIn, make_damage))

// Stands in for the mission rules: records the scores it is given.
class RulesStandIn : public Behaviour {
    BC_BEHAVIOUR(RulesStandIn, Behaviour)

public:
    std::vector<int> scores;
    void add_score(int score) { scores.push_back(score); }
};
BC_MESSAGES(RulesStandIn, BC_HANDLER(RulesStandIn, add_score))

// An island in small: the enemy templates, a player tagged "Player" at `player_at` with the
// main camera on it, and nothing else. Statics the enemies read (level, bullet camera) are
// reset; the scene is loaded and one frame in.
class CombatScene {
public:
    explicit CombatScene(Vec3 player_at = Vec3(0.0f, 1.6f, 0.0f), int level_no = 11);
    ~CombatScene();

    test::TestWorld t;
    World& world() { return t.world(); }
    Object& player() { return *player_; }
    PlayerStandIn& player_damage() { return *player_->get<PlayerStandIn>(); }

    // An enemy from its template at `at`, as the mission set-up places one.
    Object& spawn(const std::string& template_name, const Vec3& at);
    enemy_controller& soldier(const Vec3& at);
    // A stand-in tracer: tagged "Bullet", with a Damage component of `amount` unless negative.
    Object& bullet(int amount);
    // Lets `bullet` enter the soldier's trigger volume, as physics reports it.
    void hit(enemy_controller& soldier, Object& bullet);
    std::size_t count_named(std::string_view name);

private:
    Object* player_ = nullptr;
};

}  // namespace bc::combat_test
