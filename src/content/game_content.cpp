/*
 * Gathers the separate registration functions into one call, so that a program needs only this
 * entry point to fill a world. A new scene or template is reachable this way only once its own
 * registration is called here.
 */
#include "content/game_content.h"

#include "content/combat_templates.h"
#include "content/golden_bullet_template.h"
#include "content/level_templates.h"
#include "content/main_menu_scene.h"
#include "content/mission_scene.h"
#include "content/rifle_templates.h"
#include "content/soldier_templates.h"
#include "content/startup_scene.h"
#include "content/tutorial_panels.h"

namespace bc {

void register_game_content(World& world, const LevelData& levels) {
    register_startup_scene(world);
    register_main_menu_scene(world, levels);
    register_level_templates(world, levels);
    register_rifle_templates(world);
    register_golden_bullet_template(world);
    register_hint_marker_template(world);
    register_combat_templates(world);
    register_soldier_templates(world);
    register_mission_scene(world, levels);
}

}  // namespace bc
