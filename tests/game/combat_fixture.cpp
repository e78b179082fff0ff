/*
 * Builds a small combat scene and gives tests the means to place enemies, make bullets and deliver
 * hits by hand. The constructor sets the shared statics and templates first, then builds the
 * player and camera and runs a step; the helpers work on the world that results.
 */
#include "combat_fixture.h"

#include "combat/Damage.h"
#include "content/level_templates.h"
#include "content/soldier_templates.h"
#include "core/GameManager.h"
#include "platform/media/camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "weapon/golden_effect_controller.h"
#include "weapon/guided_golden_shot.h"

namespace bc::combat_test {

CombatScene::CombatScene(Vec3 player_at, int level_no) {
    GameManager::level_no = level_no;
    GameManager::waves_completed = false;
    golden_effect_controller::is_golden_bullet = false;
    guided_golden_shot::is_auto_shot = false;
    register_soldier_templates(world());
    world().templates().add(explosion_template_name, [](World& w) -> Object& { return w.create(explosion_template_name); });
    t.build([this, player_at](World& w) {
        player_ = &w.create("Player");
        player_->set_tag("Player");
        player_->transform().set_position(player_at);
        player_->add<PlayerStandIn>();
        // The volume enemy fire meets, as on the player's rig.
        player_->add<BoxCollider>(player_hit_volume_size, player_hit_volume_center).set_trigger(true);
        Object& eye = w.create("MainCamera", player_);
        eye.set_tag("MainCamera");
        eye.add<Camera>();
    });
    t.step();
}

CombatScene::~CombatScene() {
    // Statics outlive the scene, so the golden bullet flag and the level are put back here for
    // whatever runs next.
    golden_effect_controller::is_golden_bullet = false;
    GameManager::level_no = 0;
}

Object& CombatScene::spawn(const std::string& template_name, const Vec3& at) {
    Object* enemy = world().instantiate(template_name, at, math::identity());
    // An unknown name yields null; throwing reports the name instead of dereferencing null below.
    if (!enemy) throw std::runtime_error("no template " + template_name);
    return *enemy;
}

enemy_controller& CombatScene::soldier(const Vec3& at) { return *spawn("enemy_soldier", at).get<enemy_controller>(); }

Object& CombatScene::bullet(int amount) {
    Object& b = world().create("tracer");
    b.set_tag("Bullet");
    b.add<SphereCollider>(0.05f).set_trigger(true);
    // An amount of 0 still adds the component; a negative one leaves the bullet without it. The
    // base is named because Damage alone would mean the class, not the field.
    if (amount >= 0) b.add<Damage>().DamageBase::Damage = amount;
    return b;
}

void CombatScene::hit(enemy_controller& soldier, Object& bullet) {
    // Calls the handler directly, so the result does not depend on positions or a physics step.
    soldier.on_trigger_enter(*bullet.get<Collider>());
}

std::size_t CombatScene::count_named(std::string_view name) {
    std::size_t n = 0;
    for (const auto& o : t.world().objects()) n += o->name() == name ? 1 : 0;
    return n;
}

}  // namespace bc::combat_test
