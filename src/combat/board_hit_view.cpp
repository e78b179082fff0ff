/*
 * Makes a short-lived visual double of a board: take_look() copies the visible meshes under this
 * object, set_hole() places the decal, and start() sets the timer after which give_way() swaps the
 * double for an explosion. This object must already stand at the board's pose, because the parts
 * are placed in the board's local space.
 */
#include "combat/board_hit_view.h"

#include "platform/media/renderer.h"

namespace bc {

namespace {

bool shown(const Renderer* look) { return look && look->is_active_and_enabled() && look->visible && look->mesh; }

// The copies of `from`'s shown meshes as children of `copy`, which stands at `board`'s pose.
void copy_meshes(World& world, const Object& board, const Object& from, Object& copy) {
    if (const Renderer* look = from.get<Renderer>(); shown(look)) {
        Object& part = world.create(from.name(), &copy);
        part.transform().set_local_position(board.transform().inverse_transform_point(from.transform().position()));
        // Removes the board's own turn: a part at 90 degrees on a board at 30 about the same axis
        // gets 60.
        part.transform().set_local_rotation(glm::inverse(board.transform().rotation()) * from.transform().rotation());
        part.transform().set_local_scale(from.transform().lossy_scale() / board.transform().lossy_scale());
        Renderer& copied = part.add<Renderer>();
        copied.mesh = look->mesh;
        copied.color = look->color;
        for (const auto& [name, colour] : look->named_colors()) copied.set_color(name, colour);
    }
    // Runs even when this node shows nothing, since a visible mesh may hang below a bare node.
    for (const Object* child : from.transform().children()) {
        if (child->active_in_hierarchy()) copy_meshes(world, board, *child, copy);
    }
}

}  // namespace

bool board_hit_view::has_look(const Object& board) {
    for (const Renderer* look : board.get_all_in_children<Renderer>()) {
        if (shown(look)) return true;
    }
    return false;
}

void board_hit_view::take_look(const Object& board) { copy_meshes(world(), board, board, object()); }

void board_hit_view::set_hole(const Vec3& board_point) {
    if (Object* decal = hole.get()) decal->transform().set_local_position(board_point);
}

// Counted from the first frame, so a copy made while the game is paused waits for the resume.
void board_hit_view::start() { invoke("give_way"_msg, show_time); }

void board_hit_view::give_way() {
    // An unknown template skips the explosion, but the double is still removed.
    if (!explosion.empty() && world().templates().find(explosion)) {
        world().instantiate(explosion, transform().position(), transform().rotation());
    }
    world().destroy(object());
}

}  // namespace bc
