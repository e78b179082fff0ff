#include "content/hit_feedback_hud.h"

#include <utility>

#include "content/hud_pictures.h"
#include "content/widget_builders.h"
#include "core/InGameGUI.h"
#include "core/hit_marker.h"
#include "core/kill_camera_look.h"
#include "core/kill_mark.h"

namespace bc {

namespace {

// What of the design space's height each bar covers: a 16:9 window keeps a 2.37:1 picture.
constexpr float letterbox_bar = 100.0f;
// The bars reach far beyond the design space, so they cover the screen's full width and edge
// in a window of any shape, where the design space is fitted with room to spare.
constexpr float letterbox_overhang = 1000.0f;
constexpr Colour kill_red{0.92f, 0.12f, 0.10f, 1.0f};

Image& add_cross(World& world, const char* name, Rect rect, Object& parent, Colour colour) {
    Image& cross = add_widget<Image>(world, name, rect, &parent, colour);
    cross.raycast_target = false;
    cross.picture_name = "hit_marker";
    cross.picture = make_hit_marker_picture();
    cross.object().set_active(false);
    return cross;
}

void add_letterbox(World& world, Object& canvas, Object& play_layer, InGameGUI& gui) {
    Object& root = world.create("kill_camera_look", &canvas);
    Object& bars = world.create("letterbox", &root);
    constexpr float width = 1280.0f + 2.0f * letterbox_overhang;
    constexpr float height = letterbox_bar + letterbox_overhang;
    const std::pair<const char*, float> edges[] = {{"letterbox_top", -letterbox_overhang},
                                                   {"letterbox_bottom", 800.0f - letterbox_bar}};
    for (const auto& [name, y] : edges) {
        add_widget<Image>(world, name, {-letterbox_overhang, y, width, height}, &bars, palette::black).raycast_target = false;
    }
    bars.set_active(false);
    kill_camera_look& look = root.add<kill_camera_look>();
    look.letterbox = bars.ref();
    look.play_layer = play_layer.ref();
    look.gui = gui.ref<InGameGUI>();
}

void add_hit_marker(World& world, Object& canvas) {
    Object& root = world.create("hit_marker", &canvas);
    root.set_tag("hit_marker");
    hit_marker& marker = root.add<hit_marker>();
    marker.cross = add_cross(world, "hit_marker_cross", {616, 376, 48, 48}, root, hit_marker::hit_colour).ref<Image>();
    // Below and right of the cross, clear of the score pop-up above the centre.
    Text& score = add_label(world, "hit_marker_score", {668, 410, 140, 44}, &root, "", 34, TextAnchor::MiddleLeft);
    score.object().set_active(false);
    marker.score_text = score.ref<Text>();
}

void add_kill_mark(World& world, Object& canvas) {
    Object& root = world.create("kill_mark", &canvas);
    kill_mark& mark = root.add<kill_mark>();
    Object& shown = world.create("kill_mark_view", &root);
    add_cross(world, "kill_mark_cross", {604, 364, 72, 72}, shown, kill_red).object().set_active(true);
    Text& words = add_label(world, "kill_mark_text", {490, 446, 300, 56}, &shown, "KILL", 44);
    words.colour = kill_red;
    shown.set_active(false);
    mark.mark = shown.ref();
    mark.kill_text = words.ref<Text>();
}

}  // namespace

void add_hit_feedback(World& world, Object& canvas, Object& play_layer, InGameGUI& gui) {
    add_letterbox(world, canvas, play_layer, gui);
    add_hit_marker(world, canvas);
    add_kill_mark(world, canvas);
}

}  // namespace bc
