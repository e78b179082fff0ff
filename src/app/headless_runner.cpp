#include "app/headless_runner.h"

#include "app/options.h"
#include "content/demo_scene.h"
#include "platform/engine/world.h"
#include "platform/services/settings_store.h"

namespace bc {

int run_headless(const Options& options, SettingsStore& store, const std::filesystem::path& /*data_dir*/,
                 std::ostream& out, std::ostream& err) {
    World world(options.seed);
    world.log().set_echo(options.log);
    world.set_service(&store);
    register_demo_scene(world);

    const std::string first = options.scene.empty() ? world.scenes().name_of(0) : options.scene;
    if (!world.scenes().has(first)) {
        err << "brindlecrest: no scene named '" << first << "'\n";
        return 2;
    }
    world.load_scene_now(first);
    // Without a frame limit a headless run has nothing to stop it yet, so it plays one minute.
    const long frames = options.frames >= 0 ? options.frames : static_cast<long>(60.0f / options.frame_time);
    for (long i = 0; i < frames; ++i) world.step(options.frame_time);
    out << "brindlecrest: ran " << frames << " frames of scene '" << world.scene_name() << "' (seed "
        << options.seed << ")\n";
    return 0;
}

}  // namespace bc
