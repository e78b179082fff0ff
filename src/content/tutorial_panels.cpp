/*
 * Lays out the first-time tutorial and supplies the markers that point out soldiers. A table
 * describes each hint: what it explains, where its box goes, its words and its buttons. Every row
 * becomes an inactive panel under one root object, and a reference to it is stored in the root's
 * ingame_tutorial component. The buttons call handlers on that same root by name, which is how one
 * step leads to the next. The marker side is separate: a manager object knows only a template
 * name, and that template must be registered in the same world under the same name.
 */
#include "content/tutorial_panels.h"

#include <memory>
#include <string>
#include <vector>

#include "combat/hint_mover.h"
#include "combat/ingame_tutorial.h"
#include "combat/tut_manager.h"
#include "content/mesh_builder.h"
#include "content/widget_builders.h"
#include "platform/media/renderer.h"

namespace bc {

namespace {

// Shared by the manager and the registration, so that the name asked for and the name registered
// can't drift apart.
constexpr const char* marker_template = "enemy_hint";
constexpr Vec4 marker_colour{1.0f, 0.25f, 0.1f, 1.0f};
// The distance from the middle to a tip: the diamond is 0.6 tall, and at its waist its radius is
// 0.6 of this, 0.18.
constexpr float marker_size = 0.3f;

constexpr float box_width = 370.0f;
constexpr float box_height = 130.0f;
constexpr float arrow_size = 40.0f;
constexpr float frame_width = 4.0f;
constexpr Colour frame_colour{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Colour box_colour{0.06f, 0.09f, 0.14f, 0.94f};

// Which way the arrow on a panel points, towards what the panel explains.
enum class Towards { left, right, up };

struct HintButton {
    const char* name;
    const char* caption;
    const char* handler;
};

struct Hint {
    // Says which reference in ingame_tutorial receives this panel, so one routine can fill all of
    // them from the table.
    ObjectRef ingame_tutorial::*panel;
    const char* name;
    Rect target;  // what it explains, in design space
    Towards towards;
    // Set by hand, as only the box's x is worked out from the target. Under an upward arrow it
    // must leave at least arrow_size below the target: the time hint's target ends at 74 and its
    // box starts at 118, so the arrow fits from 78 to 118.
    float box_y;  // the panel's top
    const char* words;
    std::vector<HintButton> buttons;
};

// Each panel's button goes to the next panel; the zoom panel may also skip the aiming hint.
// The boxes keep clear of the pause button, so a player can always pause.
std::vector<Hint> hints() {
    // Handlers are given as text, so renaming one in ingame_tutorial means changing its string
    // here too.
    auto next = [](const char* handler) { return HintButton{"next_btn", "Next", handler}; };
    return {
        {&ingame_tutorial::bullets_point, "bullets_point", {14, 66, 306, 48}, Towards::left, 80,
         "BULLETS: the shots left in this mission. Make them count.", {next("total_bullets_tut")}},
        {&ingame_tutorial::total_bullets, "total_bullets", {14, 114, 306, 48}, Towards::left, 104,
         "BONUS: good shots earn you extra bullets.", {next("time_tut")}},
        {&ingame_tutorial::remaning_time, "remaning_time", {540, 14, 200, 60}, Towards::up, 118,
         "TIME: win before the clock runs out. A quick win earns a star.", {next("score_tut")}},
        {&ingame_tutorial::score, "score", {14, 18, 306, 48}, Towards::left, 14,
         "SCORE: your points and the points this level needs.", {next("wind_tut")}},
        {&ingame_tutorial::wind_parameters, "wind_parameters", {996, 124, 278, 88}, Towards::right, 128,
         "WIND: where it blows and how hard. Aim a little into it on long shots.", {next("auto")}},
        {&ingame_tutorial::auto_golden_shot, "auto_golden_shot", {20, 236, 200, 64}, Towards::left, 200,
         "AIR STRIKE: a guided golden bullet finds a target by itself; on an island a jet also takes out "
         "every soldier.", {next("stablizer_tut")}},
        {&ingame_tutorial::stablizer, "stablizer", {20, 312, 200, 64}, Towards::left, 290,
         "MEDIC KIT: patches you up and steadies your aim for the rest of the mission.", {next("zoom")}},
        {&ingame_tutorial::zoom_pan, "zoom_pan", {1086, 446, 168, 128}, Towards::right, 448,
         "SCOPE: look through the scope, then slide the bar beside it to zoom.",
         {next("aim_tut"), {"skip_btn", "Skip", "shoot_tut"}}},
        {&ingame_tutorial::aim, "aim", {604, 364, 72, 72}, Towards::up, 476,
         "AIM: drag on the screen to turn your view and put the cross-hair on a target.", {next("aim_tut_com")}},
        {&ingame_tutorial::shoot, "shoot", {1086, 606, 168, 168}, Towards::right, 570,
         "FIRE: tap to shoot. The bolt needs a moment before the next shot.",
         {{"done_btn", "Got it", "shoot_tut_com"}}},
    };
}

// Four bars around the rect; taps go through them.
void add_frame(World& world, Object& panel, const Rect& r) {
    // The bars lie just outside the rect and leave what it frames uncovered. The top and bottom
    // ones reach w further at each end to close the corners: a target of {604, 364, 72, 72} gets
    // the top bar {600, 360, 80, 4}.
    const float w = frame_width;
    const Rect bars[] = {{r.x - w, r.y - w, r.w + 2 * w, w}, {r.x - w, r.y + r.h, r.w + 2 * w, w},
                         {r.x - w, r.y, w, r.h}, {r.x + r.w, r.y, w, r.h}};
    int side = 0;
    for (const Rect& bar : bars) {
        add_widget<Image>(world, "frame_" + std::to_string(side++), bar, &panel, frame_colour).raycast_target = false;
    }
}

// The box beside the target, on the side the arrow points from.
Rect box_for(const Hint& h) {
    // The arrow and 8 units of gap go between target and box. For the bullets hint the target ends
    // at 14 + 306 = 320, so the box starts at 368; for the wind hint it starts at 996 - 48 - 370 =
    // 578. With an upward arrow the box is centred under the target: 540 + 100 - 185 = 455 for the
    // time hint.
    switch (h.towards) {
    case Towards::left: return {h.target.x + h.target.w + arrow_size + 8, h.box_y, box_width, box_height};
    case Towards::right: return {h.target.x - arrow_size - 8 - box_width, h.box_y, box_width, box_height};
    case Towards::up: return {h.target.x + h.target.w / 2 - box_width / 2, h.box_y, box_width, box_height};
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    return {};
}

// A sideways arrow fills the 48 unit gap that box_for leaves, 6 units from the target and 2 from
// the box: 326 to 366 for the bullets hint. It is centred on the target's height, not the box's.
// An upward arrow stands on the box's top edge instead, whatever the target's height.
void add_arrow(World& world, Object& panel, const Hint& h, const Rect& box) {
    const float half = arrow_size / 2;
    const float cy = h.target.y + h.target.h / 2;
    struct {
        Rect at;
        const char* glyph;
    } arrow{};
    switch (h.towards) {
    case Towards::left: arrow = {{h.target.x + h.target.w + 6, cy - half, arrow_size, arrow_size}, "\u25C0"}; break;
    case Towards::right: arrow = {{box.x + box.w + 2, cy - half, arrow_size, arrow_size}, "\u25B6"}; break;
    case Towards::up: arrow = {{box.x + box.w / 2 - half, box.y - arrow_size, arrow_size, arrow_size}, "\u25B2"}; break;
    }
    add_label(world, "arrow", arrow.at, &panel, arrow.glyph, 36).colour = frame_colour;
}

void add_hint(World& world, Object& root, ingame_tutorial& tutorial, const Hint& h) {
    Object& panel = world.create(h.name, &root);
    // Writes through the member pointer of the row, so the tutorial component can find this panel
    // later.
    tutorial.*h.panel = panel.ref();
    add_frame(world, panel, h.target);
    const Rect box = box_for(h);
    add_arrow(world, panel, h, box);
    Image& backing = add_widget<Image>(world, "box", box, &panel, box_colour);
    add_label(world, "words", {14, 8, box.w - 28, 76}, &backing.object(), h.words, 22, TextAnchor::UpperLeft);
    // Buttons are laid from right to left, so the first in the list is the rightmost. In a 370
    // wide box the first starts at 354 - 130 = 224 and the second at 214 - 130 = 84. A third would
    // start at -56, outside the box.
    float x = box.w - 16;
    for (const HintButton& b : h.buttons) {
        x -= 130;
        add_button(world, b.name, {x, box.h - 48, 120, 40}, &backing.object(), b.caption, root, b.handler);
        x -= 10;
    }
    // The hint keeps to the edge its target keeps to, so it still frames it in any window.
    pin_to(panel, nearest_edges(h.target));
    panel.set_active(false);
}

// All markers share this one mesh. It is two four-sided cones joined at their wide ends, one
// pointing up and one down.
std::shared_ptr<Mesh> marker_mesh() {
    // A diamond whose spin about its x axis catches the light.
    static const std::shared_ptr<Mesh> mesh = mesh_on_first_use([](MeshBuilder& b) {
        b.cone(Vec3(0.0f), Vec3(0.0f, marker_size, 0.0f), marker_size * 0.6f, 0.0f, 4, marker_colour);
        b.cone(Vec3(0.0f), Vec3(0.0f, -marker_size, 0.0f), marker_size * 0.6f, 0.0f, 4, marker_colour);
    });
    return mesh;
}

}  // namespace

void add_tutorial(World& world, Object& hud) {
    Object& root = world.create("ingame_tutorial", &hud);
    // Added before the panels, because add_hint stores each panel's reference in it.
    ingame_tutorial& tutorial = root.add<ingame_tutorial>();
    for (const Hint& h : hints()) add_hint(world, root, tutorial, h);
}

void add_tut_manager(World& world) {
    Object& root = world.create("tut_manager");
    root.set_tag("tut_manager");
    root.add<tut_manager>().enemy_hint_obj = marker_template;
}

void register_hint_marker_template(World& world) {
    // Runs for each marker made from the template: the object and its hint_mover are new, the mesh
    // is shared. It builds in the world it is handed and captures none.
    world.templates().add(marker_template, [](World& w) -> Object& {
        Object& marker = w.create(marker_template);
        marker.add<Renderer>().mesh = marker_mesh();
        marker.add<hint_mover>();
        return marker;
    });
}

}  // namespace bc
