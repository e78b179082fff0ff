#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/media/bounds.h"
#include "platform/media/mesh.h"

namespace bc {

// Draws a mesh at its object's transform in a material colour, with extra named colours
// (such as "_TintColor") for the front end's shaders.
class Renderer : public Behaviour {
    BC_BEHAVIOUR(Renderer, Behaviour)

public:
    // The name under which `color` is also read and written.
    static constexpr std::string_view main_color_name = "_Color";

    std::shared_ptr<Mesh> mesh;
    Vec4 color{1.0f};
    bool visible = true;

    void set_color(std::string_view name, const Vec4& value);
    // The named colour; a name never set gives the material colour.
    Vec4 get_color(std::string_view name) const;
    const std::map<std::string, Vec4, std::less<>>& named_colors() const { return named_colors_; }

    // The world-space box around the mesh as placed by the transform, from the box the mesh
    // knows without its triangles; without a mesh, an empty box at the object's position.
    Bounds bounds() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    std::map<std::string, Vec4, std::less<>> named_colors_;
};
BC_MESSAGES(Renderer)

}  // namespace bc
