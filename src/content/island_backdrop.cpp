#include "content/island_backdrop.h"

#include "content/island_art.h"
#include "content/widget_builders.h"
#include "platform/engine/random.h"
#include "platform/media/camera.h"
#include "platform/media/media.h"
#include "platform/media/renderer.h"

namespace bc {

namespace {

// The same island on every visit, made once: its shape draws on a generator of its own rather
// than the game's, so the menu leaves the game's random draws alone.
const std::shared_ptr<Mesh>& backdrop_island() {
    static const std::shared_ptr<Mesh> mesh = [] {
        Random shape(20261224);
        return island_terrain(shape);
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& backdrop_sea() {
    static const std::shared_ptr<Mesh> mesh = water_plane(1200.0f);
    return mesh;
}

}  // namespace

Object& add_island_backdrop(World& world) {
    RenderSettings& look = world.system<Media>().render_settings;
    look.sky_top_color = {0.18f, 0.36f, 0.70f, 1.0f};
    look.sky_horizon_color = {0.86f, 0.78f, 0.62f, 1.0f};
    Object& eye = world.create("MainCamera");
    eye.set_tag("MainCamera");
    eye.add<Camera>().field_of_view = 50.0f;
    eye.transform().set_position({-60.0f, 22.0f, -170.0f});
    eye.transform().look_at({10.0f, 6.0f, 0.0f});
    world.create("backdrop_island").add<Renderer>().mesh = backdrop_island();
    world.create("backdrop_sea").add<Renderer>().mesh = backdrop_sea();
    return eye;
}

Object& add_right_edge_layer(World& world) {
    Image& layer = add_widget<Image>(world, "right_edge_layer", {0, 0, 1280, 800}, nullptr, palette::clear);
    layer.raycast_target = false;
    layer.anchor = {1.0f, 0.5f};
    return layer.object();
}

}  // namespace bc
