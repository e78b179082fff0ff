/*
 * Holds a mesh's colours and works out its box in the world, and enlists with Media while enabled.
 */
#include "platform/media/renderer.h"

#include "platform/engine/world.h"
#include "platform/media/media.h"

namespace bc {

void Renderer::set_color(std::string_view name, const Vec4& value) {
    // The main colour never enters the map, so get_color finds no entry for it and falls back to
    // color.
    if (name == main_color_name) {
        color = value;
        return;
    }
    named_colors_.insert_or_assign(std::string(name), value);
}

Vec4 Renderer::get_color(std::string_view name) const {
    auto it = named_colors_.find(name);
    return it == named_colors_.end() ? color : it->second;
}

Bounds Renderer::bounds() const {
    if (!mesh) return {transform().position(), Vec3(0.0f)};
    const Bounds& local = mesh->bounds();
    const Mat4 to_world = transform().local_to_world();
    const Vec3 lo = local.min();
    const Vec3 hi = local.max();
    // A rotation can make any corner the outermost, so all eight are transformed. Starting at
    // corner 0 keeps the origin out.
    Bounds out{Vec3(to_world * Vec4(lo, 1.0f)), Vec3(0.0f)};
    for (int corner = 1; corner < 8; ++corner) {
        // Each bit picks an axis: corner 5 is hi.x, lo.y, hi.z.
        const Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        out.encapsulate(Vec3(to_world * Vec4(p, 1.0f)));
    }
    return out;
}

void Renderer::on_enable() { world().system<Media>().add(*this); }

void Renderer::on_disable() { world().system<Media>().remove(*this); }

void Renderer::on_destroy() { world().system<Media>().remove(*this); }

}  // namespace bc
