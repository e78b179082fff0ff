#include "content/main_menu_scene.h"

#include <string>
#include <utility>

#include "core/show_values.h"
#include "menus/level_picker.h"
#include "content/widget_builders.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

namespace {

constexpr int levels_shown = 10;
constexpr int columns = 5;

const Colour backdrop{0.08f, 0.10f, 0.14f, 1.0f};
const Colour button_colour{0.85f, 0.62f, 0.18f, 1.0f};

// Levels 1..levels_shown in rows of `columns`, centred on the screen.
void add_level_buttons(World& world, Object& canvas, level_picker& picker) {
    constexpr float size = 150.0f;
    constexpr float gap = 40.0f;
    constexpr float left = (1280.0f - columns * size - (columns - 1) * gap) / 2.0f;
    constexpr float top = 250.0f;
    for (int level = 1; level <= levels_shown; ++level) {
        const int column = (level - 1) % columns;
        const int row = (level - 1) / columns;
        const Rect rect{left + static_cast<float>(column) * (size + gap), top + static_cast<float>(row) * (size + gap),
                        size, size};
        Button& button =
            add_widget<Button>(world, "level_" + std::to_string(level), rect, &canvas, button_colour);
        button.bind(picker.object(), "level_pressed", level);
        add_label(world, "caption", {0, 0, size, size}, &button.object(), std::to_string(level), 48);
        picker.level_buttons.push_back(button.ref<Button>());
    }
}

void build_main_menu(World& world) {
    level_picker& picker = world.create("level_picker").add<level_picker>();
    Object& canvas = add_widget<Image>(world, "background", {0, 0, 1280, 800}, nullptr, backdrop).object();
    add_label(world, "title", {290, 80, 700, 100}, &canvas, "Choose a level", 56);
    add_coin_display(world, canvas);
    add_level_buttons(world, canvas, picker);
    add_progress_notice(world);
}

}  // namespace

void register_main_menu_scene(World& world) { world.scenes().add("main_menu", 2, build_main_menu); }

}  // namespace bc
