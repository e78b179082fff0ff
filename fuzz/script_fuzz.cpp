// Any bytes as an input script. The reader must take them or refuse them with a ScriptError;
// a script it takes is played to its end on a bare world, so every value it lets through
// reaches the input path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script_player.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bc;
    try {
        ScriptPlayer script = ScriptPlayer::parse(std::string(reinterpret_cast<const char*>(data), size), "script.txt");
        World world;
        // A clock started a day and more ago makes every step due at once; the drags then
        // go down in the first frame and reach their ends in the next.
        constexpr double long_ago = -100000.0;
        for (int frame = 0; frame < 3 && !script.finished(); ++frame) {
            script.play_due(world, long_ago);
            world.step(1.0f / 60.0f);
        }
    } catch (const ScriptError&) {
    }
    return 0;
}
