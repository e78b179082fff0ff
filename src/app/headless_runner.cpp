#include "app/headless_runner.h"

#include "app/options.h"
#include "content/game_content.h"
#include "platform/engine/world.h"
#include "platform/input/device.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"

namespace bc {

int run_headless(const Options& options, SettingsStore& store, const std::filesystem::path& /*data_dir*/,
                 std::ostream& out, std::ostream& err) {
    LevelData levels;
    try {
        levels = load_level_data(default_level_file());
    } catch (const LevelDataError& e) {
        err << "brindlecrest: " << e.what() << '\n';
        return 3;
    }

    World world(options.seed);
    world.log().set_echo(options.log);
    AdMediation ads(store);
    world.set_service(&store);
    world.set_service(&ads);
    world.system<Device>().development_build = options.dev_build;
    register_game_content(world, levels);

    const std::string first = options.scene.empty() ? world.scenes().name_of(0) : options.scene;
    if (!world.scenes().has(first)) {
        err << "brindlecrest: no scene named '" << first << "'\n";
        return 2;
    }
    world.load_scene_now(first);
    // Without a frame limit a headless run has nothing to stop it yet, so it plays one minute.
    const long frames = options.frames >= 0 ? options.frames : static_cast<long>(60.0f / options.frame_time);
    for (long i = 0; i < frames; ++i) world.step(options.frame_time);
    out << "brindlecrest: ran " << frames << " frames, ending in scene '" << world.scene_name() << "' (seed "
        << options.seed << ")\n";
    return 0;
}

}  // namespace bc
