// A tiny windowed program for the window smoke test: one scene with a camera, a lit cube on
// a ground, a see-through pane, a burst of particles and every kind of widget and Gui call,
// run for a number of frames with a screenshot of the last one, with a looping hum playing.
// A third argument fixes the share of the window's resolution the 3D view is drawn at.

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/windowed_runner.h"
#include "platform/engine/world.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/media.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace {

using namespace bc;

// A unit cube, each face its own colour, with normals.
std::shared_ptr<Mesh> coloured_cube() {
    MeshData cube;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vec4 colours[6] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.2f, 0.4f, 0.9f, 1},
                             {0.9f, 0.8f, 0.2f, 1}, {0.8f, 0.3f, 0.8f, 1}, {0.3f, 0.8f, 0.8f, 1}};
    for (int face = 0; face < 6; ++face) {
        const Vec3 n = axes[face % 3] * (face < 3 ? 1.0f : -1.0f);
        const Vec3 u = axes[(face + 1) % 3];
        const Vec3 v = axes[(face + 2) % 3];
        const auto base = static_cast<std::uint32_t>(cube.positions.size());
        // Corners are repeated for each face, 24 in all, because a corner shared by three faces
        // could hold only one normal and one colour.
        for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            cube.positions.push_back((n + u * c.x + v * c.y) * 0.5f);
            cube.normals.push_back(n);
            cube.colors.push_back(colours[face]);
        }
        // Two triangles split the face along the diagonal from its first corner to its third; face
        // 2, with base 8, gives 8 9 10 and 8 10 11.
        cube.indices.insert(cube.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return std::make_shared<Mesh>(std::move(cube));
}

// A flat square in the XZ plane without normals, so it is lit by its face.
std::shared_ptr<Mesh> square(float half) {
    MeshData flat;
    // half is measured from the centre, so the ground's 40 makes a square 80 units wide.
    flat.positions = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    flat.indices = {0, 1, 2, 0, 2, 3};
    return std::make_shared<Mesh>(std::move(flat));
}

class GuiPanel : public Behaviour {
    BC_BEHAVIOUR(GuiPanel, Behaviour)

public:
    void on_gui() override {
        Gui& gui = world().system<Ui>().gui();
        gui.box({960, 560, 300, 220}, "Gui box");
        gui.label({980, 600, 260, 30}, "Immediate-mode label");
        gui.button({980, 650, 260, 50}, "Gui button");
        // The flag applies to the calls that follow, so it is cleared after the first button and
        // before the second; set earlier, it would disable both.
        gui.enabled = false;
        gui.button({980, 710, 260, 50}, "Disabled");
    }
};
BC_MESSAGES(GuiPanel)

void build_world(World& world) {
    Media& media = world.system<Media>();
    media.render_settings.fog = true;
    media.render_settings.fog_density = 0.02f;

    Object& camera = world.create("Main Camera");
    camera.set_tag("MainCamera");
    camera.add<Camera>();
    camera.transform().set_position({0.0f, 1.6f, -4.0f});
    // Aiming comes after placing, since the direction is worked out from where the camera stands.
    // The target is the cube's centre.
    camera.transform().look_at({0.0f, 0.5f, 0.0f});

    Object& cube = world.create("Cube");
    cube.add<bc::Renderer>().mesh = coloured_cube();
    // Half a unit up, the cube's lower face rests on the ground at height 0.
    cube.transform().set_position({0.0f, 0.5f, 0.0f});
    cube.transform().set_euler_angles({0.0f, 35.0f, 0.0f});

    Object& ground = world.create("Ground");
    auto& ground_renderer = ground.add<bc::Renderer>();
    ground_renderer.mesh = square(40.0f);
    ground_renderer.color = {0.35f, 0.55f, 0.3f, 1.0f};

    Object& pane = world.create("Pane");
    auto& pane_renderer = pane.add<bc::Renderer>();
    pane_renderer.mesh = square(0.6f);
    pane_renderer.set_color("_TintColor", {1.0f, 1.0f, 1.0f, 0.4f});
    pane.transform().set_position({-1.4f, 0.8f, -0.5f});
    // The square lies flat as built, so a quarter turn about x stands it up to face along z,
    // towards the camera. It then reaches from 0.2 to 1.4 in height, clear of the ground.
    pane.transform().set_euler_angles({90.0f, 0.0f, 0.0f});

    Object& sparks = world.create("Sparks");
    auto& effect = sparks.add<ParticleEffect>();
    effect.lifetime = 5.0f;
    effect.emission_count = 40;
    effect.start_speed = 0.6f;
    effect.start_color = {1.0f, 0.7f, 0.2f, 1.0f};
    sparks.transform().set_position({1.5f, 1.2f, 0.0f});

    Object& panel = world.create("Panel");
    auto& panel_image = panel.add<Image>();
    // The rects of the objects created under the panel count from its corner, so the title at 10,
    // 10 appears at 30, 30.
    panel_image.rect = {20, 20, 420, 250};
    panel_image.colour = {0.0f, 0.0f, 0.0f, 0.55f};

    Object& title = world.create("Title", &panel);
    auto& title_text = title.add<Text>("Brindlecrest smoke test", 30);
    title_text.rect = {10, 10, 400, 40};
    title_text.alignment = TextAnchor::MiddleCenter;

    // Arabic is not in the font atlas at first: drawing it makes the atlas add its glyphs.
    Object& arabic = world.create("Arabic", &panel);
    auto& arabic_text = arabic.add<Text>("\u0645\u0631\u062D\u0628\u0627", 20);
    arabic_text.rect = {300, 180, 100, 40};
    arabic_text.alignment = TextAnchor::MiddleRight;

    Object& slider = world.create("Zoom", &panel);
    auto& zoom = slider.add<Slider>();
    zoom.rect = {20, 70, 380, 30};
    zoom.set_value(0.6f);

    Object& choice = world.create("Quality", &panel);
    auto& quality = choice.add<Dropdown>();
    quality.rect = {20, 120, 220, 40};
    quality.set_options({"Low", "Medium", "High"});
    // The options are set first so that index 1, counted from 0, has an entry to select: Medium.
    quality.set_value(1);

    Object& button = world.create("Fire", &panel);
    auto& fire_image = button.add<Image>();
    fire_image.rect = {260, 120, 140, 40};
    fire_image.colour = {0.85f, 0.25f, 0.2f, 1.0f};
    // Sharing the image's rect makes the area that takes presses match the red picture.
    button.add<Button>().rect = fire_image.rect;
    Object& label = world.create("Label", &button);
    auto& fire_text = label.add<Text>("FIRE", 22);
    fire_text.rect = {0, 0, 140, 40};
    fire_text.alignment = TextAnchor::MiddleCenter;

    Object& timer = world.create("Timer", &panel);
    auto& dial = timer.add<Image>();
    dial.rect = {20, 180, 60, 60};
    dial.colour = {0.95f, 0.85f, 0.2f, 1.0f};
    dial.fill_method = FillMethod::Radial360;
    // A fill of 0.7 covers 252 of the dial's 360 degrees.
    dial.set_fill_amount(0.7f);

    Object& bar = world.create("Health", &panel);
    auto& health = bar.add<Image>();
    health.rect = {100, 195, 300, 30};
    health.colour = {0.3f, 0.9f, 0.4f, 1.0f};
    health.fill_method = FillMethod::Horizontal;
    health.set_fill_amount(0.45f);

    Object& list = world.create("List");
    auto& view = list.add<ScrollView>();
    view.rect = {20, 300, 300, 150};
    // The content is taller than the view, 400 against 150, so there is something to scroll.
    view.content_size = {300, 400};
    for (int i = 0; i < 6; ++i) {
        Object& row = world.create("Row", &list);
        auto& row_image = row.add<Image>();
        // Rows are 50 high at steps of 60. The third runs from 120 to 170 and so crosses the
        // view's lower edge at 150, and the last ends at 350, inside the content.
        row_image.rect = {0, static_cast<float>(i) * 60.0f, 300, 50};
        row_image.colour = {0.2f, 0.3f + 0.1f * static_cast<float>(i), 0.7f, 0.9f};
        Object& row_label = world.create("RowText", &row);
        auto& row_text = row_label.add<Text>("Row " + std::to_string(i + 1), 20);
        row_text.rect = {10, 0, 280, 50};
        row_text.alignment = TextAnchor::MiddleLeft;
    }

    world.create("Gui").add<GuiPanel>();

    std::vector<float> hum(22050);
    // At 22050 samples a second, a step of 0.0627 radians is about 220 Hz. The buffer lasts one
    // second and holds 220 cycles with very little over, so its end nearly meets its start when it
    // loops.
    for (std::size_t i = 0; i < hum.size(); ++i) hum[i] = 0.1f * std::sin(static_cast<float>(i) * 0.0627f);
    auto& sound = world.create("Hum").add<AudioSource>();
    sound.clip = std::make_shared<AudioClip>(AudioClip::from_samples("hum", std::move(hum), 22050));
    sound.loop = true;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program's own name, so two arguments give 3 and the optional scale makes 4.
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: front_smoke SCREENSHOT.png FRAMES [RENDER_SCALE]\n";
        return 2;
    }
    World world(7);
    // This only registers the builder; the scene is built when the start hook below loads it by
    // the same name.
    world.scenes().add("smoke", 0, build_world);
    WindowOptions options;
    options.screenshot = argv[1];
    options.frames = std::atol(argv[2]);
    options.vsync = false;
    options.stats = true;
    // Without an end pointer, text that is no number simply reads as 0.
    if (argc == 4) options.render_scale = std::strtof(argv[3], nullptr);
    FrameHooks hooks;
    // The hook keeps a reference to the world, which stays alive in main until run_windowed has
    // returned.
    hooks.start = [&world] { world.load_scene_now("smoke"); };
    return run_windowed(world, options, std::cerr, hooks);
}
