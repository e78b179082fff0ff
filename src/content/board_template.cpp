#include "content/board_template.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/board_hit_view.h"
#include "combat/cal_board_score.h"
#include "combat/target_controller.h"
#include "content/mesh_builder.h"
#include "platform/engine/world.h"
#include "platform/media/renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"

namespace bc {

namespace {

constexpr float board_thickness = 0.05f;
// The rings sit this far in front of the backing, enough to never flicker through it at the
// longest range.
constexpr float face_lift = 0.006f;
// Enough sides that the outer ring still looks round when the bullet camera flies up to it.
constexpr int ring_segments = 64;
constexpr float leg_width = 0.06f;
constexpr Vec4 backing_colour{0.80f, 0.74f, 0.60f, 1.0f};
constexpr Vec4 wood_colour{0.45f, 0.31f, 0.18f, 1.0f};
constexpr Vec4 wood_dark{0.33f, 0.22f, 0.12f, 1.0f};
// The shot's hole: a black core in a scorched rim, large enough to read through the scope.
constexpr float hole_radius = 0.06f;
constexpr float scorch_radius = 0.1f;
constexpr Vec4 hole_colour{0.02f, 0.02f, 0.02f, 1.0f};
constexpr Vec4 scorch_colour{0.18f, 0.13f, 0.09f, 1.0f};

constexpr std::array<Vec4, board_ring_count> ring_colours{{
    {1.00f, 0.93f, 0.55f, 1.0f},  // centre: pale gold
    {0.86f, 0.46f, 0.02f, 1.0f},  // amber
    {1.00f, 0.80f, 0.08f, 1.0f},  // gold
    {0.48f, 0.04f, 0.04f, 1.0f},  // dark red
    {0.88f, 0.12f, 0.10f, 1.0f},  // red
    {0.04f, 0.12f, 0.42f, 1.0f},  // navy
    {0.12f, 0.45f, 0.88f, 1.0f},  // blue
    {0.07f, 0.07f, 0.07f, 1.0f},  // black
    {0.95f, 0.95f, 0.92f, 1.0f},  // white
    {0.07f, 0.07f, 0.07f, 1.0f},  // black
    {0.95f, 0.95f, 0.92f, 1.0f},  // white
}};

Object& add_art(World& world, Object& board, const char* name, std::shared_ptr<Mesh> mesh) {
    Object& art = world.create(name, &board);
    art.add<Renderer>().mesh = std::move(mesh);
    return art;
}

// The ring face, on the shooter's side of the backing.
void ring_face(MeshBuilder& face, float size) {
    const Vec3 front{0.0f, 0.0f, -(board_thickness * 0.5f + face_lift)};
    for (int ring = 0; ring < board_ring_count; ++ring) {
        const float inner = ring == 0 ? 0.0f : board_ring_radius(size, ring - 1);
        face.annulus(front, -math::forward, inner, board_ring_radius(size, ring), ring_segments, board_ring_colour(ring));
    }
}

// The square backing and, when it stands, two legs behind it with a rail under the board and
// feet on the ground.
void backing_and_stand(MeshBuilder& art, float size, float stand_height) {
    art.box(Vec3(0.0f), Vec3(2.0f * size, 2.0f * size, board_thickness), backing_colour);
    if (stand_height <= 0.0f) return;
    const float leg_z = board_thickness * 0.5f + leg_width * 0.5f;
    const float top = 0.8f * size;
    const float ground = -stand_height;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.7f * size;
        art.box(Vec3(x, (top + ground) * 0.5f, leg_z), Vec3(leg_width, top - ground, leg_width), wood_colour);
        art.box(Vec3(x, ground + 0.03f, leg_z), Vec3(leg_width * 1.4f, 0.06f, 0.6f), wood_dark);
    }
    const float rail_y = std::max(-size - 0.04f, ground + 0.1f);
    art.box(Vec3(0.0f, rail_y, leg_z), Vec3(1.6f * size, 0.07f, leg_width), wood_dark);
}

// The copy of a scored board with its hole. The hole is placed at the hit point, which lies on
// the face's collider; its disc sits a little in front of the rings so it never flickers.
Object& make_board_hit_view(World& world) {
    Object& root = world.create(board_hit_view::template_name);
    Object& hole = world.create("hole", &root);
    hole.add<Renderer>().mesh = mesh_on_first_use([](MeshBuilder& b) {
        const Vec3 front{0.0f, 0.0f, -2.0f * face_lift};
        b.annulus(front, -math::forward, hole_radius, scorch_radius, 16, scorch_colour);
        b.annulus(front - Vec3(0.0f, 0.0f, 0.5f * face_lift), -math::forward, 0.0f, hole_radius, 16, hole_colour);
    });
    root.add<board_hit_view>().hole = hole.ref();
    return root;
}

}  // namespace

float board_ring_radius(float size, int ring) {
    return size * static_cast<float>(ring + 1) / static_cast<float>(board_ring_count);
}

Vec4 board_ring_colour(int ring) { return ring_colours.at(static_cast<std::size_t>(ring)); }

Object& make_board(World& world, float size, float stand_height) {
    // Built as one piece so the rings are measured once everything is in place.
    world.begin_build();
    Object& root = world.create("target_board");
    root.set_tag("shooting_target");
    root.set_layer(0);
    // Only the round ring face scores; the square corners of the backing around it are not the target.
    root.add<CylinderCollider>(size, board_thickness);

    Object& center = world.create("center", &root);
    std::vector<ObjectRef> markers;
    for (int i = 0; i < board_ring_count; ++i) {
        Object& marker = world.create("ring_" + std::to_string(i + 1), &root);
        marker.transform().set_local_position(Vec3(board_ring_radius(size, i), 0.0f, 0.0f));
        markers.push_back(marker.ref());
    }
    add_art(world, root, "board_rings", mesh_on_first_use([size](MeshBuilder& b) { ring_face(b, size); }));
    Object& backing = add_art(world, root, "board_backing", mesh_on_first_use([size, stand_height](MeshBuilder& b) {
                                  backing_and_stand(b, size, stand_height);
                              }));
    // The backing stops a shot outside the rings as a blocker. Its collider lies behind the
    // face's, so a shot on the rings always meets the face first.
    backing.set_tag("blocker");
    backing.add<BoxCollider>(Vec3(2.0f * size, 2.0f * size, board_thickness * 0.5f),
                             Vec3(0.0f, 0.0f, board_thickness * 0.25f));

    auto& rings = root.add<cal_board_score>();
    rings.center_trans = center.ref();
    rings.distance_trans = std::move(markers);
    root.add<target_controller>();
    world.end_build();
    return root;
}

void register_board_template(World& world) {
    world.templates().add("target_board", [](World& w) -> Object& { return make_board(w, 1.0f); });
    world.templates().add(board_hit_view::template_name, make_board_hit_view);
}

}  // namespace bc
