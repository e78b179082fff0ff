// Any bytes as the level file. The reader must take them or refuse them with a LevelDataError;
// every level it takes is built, boards, blockers and range art, so no value it lets through
// can make the level's art grow without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/level_data.h"
#include "content/level_templates.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bc;
    LevelData levels;
    try {
        levels = parse_level_data(std::string(reinterpret_cast<const char*>(data), size), "levels.json");
    } catch (const LevelDataError&) {
        return 0;
    }
    World world;
    register_level_templates(world, levels);
    for (const LevelRecord& level : levels.levels) {
        world.instantiate(level_template_name(level.level), Vec3(0.0f), math::identity());
    }
    for (std::size_t i = 0; i < levels.battle_environments.size(); ++i) {
        world.instantiate(battle_template_name(static_cast<int>(i)), Vec3(0.0f), math::identity());
    }
    return 0;
}
