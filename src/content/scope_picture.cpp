#include "content/scope_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/hud_pictures.h"
#include "platform/engine/math.h"

namespace bc {

namespace {

using namespace scope_shape;

// A colour laid over what is below it with its own coverage.
struct Layer {
    float r, g, b, a;
};

// Premultiplied colour and coverage of one pixel, built up layer by layer.
struct Pixel {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    void over(const Layer& l) {
        r = l.r * l.a + r * (1.0f - l.a);
        g = l.g * l.a + g * (1.0f - l.a);
        b = l.b * l.a + b * (1.0f - l.a);
        a = l.a + a * (1.0f - l.a);
    }
};

std::uint8_t byte(float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// Coverage of the cross-hair at a point (u, v) in shares of the half side; `px` is one pixel
// in those units and `k` scales the line widths with the picture so they look the same at
// any size.
float reticle(float u, float v, float px, float k) {
    const float thin = std::max(0.7f, 0.9f * k);
    const float post = 4.0f * k;
    const float dot = std::max(1.5f, 3.4f * k);
    float c = 0.0f;
    // The same pattern on both lines: swap the axes for the vertical one.
    for (const auto& [along, across] : {std::pair{u, v}, std::pair{v, u}}) {
        const float a = std::abs(along);
        const float off = std::abs(across) / px;
        c = std::max(c, pixel_coverage(off - thin));
        const float into_post = (a - post_start) / px;
        c = std::max(c, std::min(pixel_coverage(off - post), pixel_coverage(-into_post)));
        for (int i = 1; i <= dots_per_side; ++i) {
            const float from_dot = std::hypot((a - dot_spacing * static_cast<float>(i)) / px, off);
            c = std::max(c, pixel_coverage(from_dot - dot));
        }
    }
    return c;
}

}  // namespace

Picture::Pixels paint_scope(int size) {
    size = std::max(size, 16);
    const float half = static_cast<float>(size) * 0.5f;
    const float px = 1.0f / half;
    const float k = static_cast<float>(size) / 1024.0f;
    const Layer rim{0.30f, 0.32f, 0.35f, 0.55f};
    const Layer ink{0.04f, 0.04f, 0.05f, 0.92f};
    const float rim_radius = lens_radius - 6.0f * k * px;
    const float rim_half_width = std::max(0.8f, 1.4f * k);

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - half) * px;
            const float v = (static_cast<float>(y) + 0.5f - half) * px;
            const float d = std::hypot(u, v);
            Pixel p;
            // The glass darkens towards its edge, as a real eyepiece does.
            const float vignette = glm::smoothstep(lens_radius - 0.10f, lens_radius, d);
            p.over({0.0f, 0.0f, 0.0f, 0.65f * vignette * vignette});
            p.over({rim.r, rim.g, rim.b, rim.a * pixel_coverage(std::abs(d - rim_radius) / px - rim_half_width)});
            p.over({ink.r, ink.g, ink.b, ink.a * reticle(u, v, px, k)});
            p.over({0.0f, 0.0f, 0.0f, pixel_coverage((lens_radius - d) / px)});
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            const float alpha = std::clamp(p.a, 0.0f, 1.0f);
            rgba[i + 0] = alpha > 0.0f ? byte(p.r / alpha) : 0;
            rgba[i + 1] = alpha > 0.0f ? byte(p.g / alpha) : 0;
            rgba[i + 2] = alpha > 0.0f ? byte(p.b / alpha) : 0;
            rgba[i + 3] = byte(alpha);
        }
    }
    return rgba;
}

std::shared_ptr<Picture> make_scope_picture(int size) {
    size = std::max(size, 16);
    auto painted_later = [size] {
        return Picture::painted_on_first_use(size, size, [size] { return paint_scope(size); }, "scope");
    };
    // The game's own size is shared: a picture never changes once made, and painting it takes
    // long enough to be felt on every mission load of the window.
    if (size == default_scope_picture_size) {
        static const std::shared_ptr<Picture> shared = painted_later();
        return shared;
    }
    return painted_later();
}

}  // namespace bc
