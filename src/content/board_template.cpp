#include "content/board_template.h"

#include <string>
#include <vector>

#include "combat/cal_board_score.h"
#include "combat/target_controller.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider.h"

namespace bc {

namespace {

constexpr int ring_count = 11;
constexpr float board_thickness = 0.05f;

}  // namespace

Object& make_board(World& world, float size) {
    // Built as one piece so the rings are measured once everything is in place.
    world.begin_build();
    Object& root = world.create("target_board");
    root.set_tag("shooting_target");
    root.set_layer(0);
    root.add<BoxCollider>(Vec3(2.0f * size, 2.0f * size, board_thickness));

    Object& center = world.create("center", &root);
    std::vector<ObjectRef> markers;
    for (int i = 0; i < ring_count; ++i) {
        Object& marker = world.create("ring_" + std::to_string(i + 1), &root);
        const float radius = size * static_cast<float>(i + 1) / static_cast<float>(ring_count);
        marker.transform().set_local_position(Vec3(radius, 0.0f, 0.0f));
        markers.push_back(marker.ref());
    }

    auto& rings = root.add<cal_board_score>();
    rings.center_trans = center.ref();
    rings.distance_trans = std::move(markers);
    root.add<target_controller>();
    world.end_build();
    return root;
}

void register_board_template(World& world) {
    world.templates().add("target_board", [](World& w) -> Object& { return make_board(w, 1.0f); });
}

}  // namespace bc
