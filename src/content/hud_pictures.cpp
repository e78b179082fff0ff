#include "content/hud_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/math.h"

namespace bc {

namespace {

// Pixels of dark outline around every shape.
constexpr float outline = 1.5f;

float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Distance from a point to the edge of a closed polygon, negative inside it.
float polygon_distance(Vec2 p, const std::vector<Vec2>& corners) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vec2 a = corners[j];
        const Vec2 b = corners[i];
        d = std::min(d, segment_distance(p, a, b));
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -d : d;
}

// Paints a shape given by its distance (in pixels, negative inside) from a point measured in
// pixels from the picture's centre: white inside, a dark outline around, see-through beyond.
Picture::Pixels paint(int size, const std::function<float(Vec2)>& distance) {
    const float half = static_cast<float>(size) * 0.5f;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = distance({static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half});
            const float fill = pixel_coverage(d);
            const float edge = 0.75f * pixel_coverage(d - outline);
            const float alpha = fill + edge * (1.0f - fill);
            const float grey = alpha > 0.0f ? fill / alpha : 0.0f;
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            const auto level = static_cast<std::uint8_t>(std::lround(grey * 255.0f));
            rgba[i] = rgba[i + 1] = rgba[i + 2] = level;
            rgba[i + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return rgba;
}

// A shape's name and size say all of its pixels, so the run keeps one picture of each: the
// menu's many stars and padlocks, and every scene built again, share it and paint it once.
std::shared_ptr<Picture> painted_on_first_use(int size, const char* name, std::function<float(Vec2)> distance) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::shared_ptr<Picture>> made;
    const std::scoped_lock lock(mutex);
    std::shared_ptr<Picture>& picture = made[{name, size}];
    if (!picture) {
        const int side = std::max(size, 8);
        picture = Picture::painted_on_first_use(
            side, side, [side, distance = std::move(distance)] { return paint(side, distance); }, name);
    }
    return picture;
}

}  // namespace

std::shared_ptr<Picture> make_crosshair_picture(int size) {
    const float k = static_cast<float>(size) / 64.0f;
    const float gap = 7.0f * k;
    const float reach = 26.0f * k;
    const float arm = 1.2f * k;
    return painted_on_first_use(size, "crosshair", [=](Vec2 p) {
        float d = glm::length(p) - 2.0f * k;
        for (const Vec2 dir : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
            d = std::min(d, segment_distance(p, dir * gap, dir * reach) - arm);
        }
        return d;
    });
}

std::shared_ptr<Picture> make_hit_marker_picture(int size) {
    const float k = static_cast<float>(size) / 64.0f;
    // A wide centre, so the hole the shot left on a board shows through it.
    const float gap = 13.0f * k;
    const float reach = 29.0f * k;
    const float arm = 2.2f * k;
    return painted_on_first_use(size, "hit_marker", [=](Vec2 p) {
        float d = 1e9f;
        for (const Vec2 dir : {Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1)}) {
            const Vec2 diagonal = glm::normalize(dir);
            d = std::min(d, segment_distance(p, diagonal * gap, diagonal * reach) - arm);
        }
        return d;
    });
}

std::shared_ptr<Picture> make_wind_arrow_picture(int size) {
    const float k = static_cast<float>(size) / 64.0f;
    // Shaft from the left, head on the right; rows run down, so +y is below the centre.
    const std::vector<Vec2> arrow = {{-24 * k, -4 * k}, {4 * k, -4 * k},  {4 * k, -14 * k}, {26 * k, 0},
                                     {4 * k, 14 * k},   {4 * k, 4 * k},   {-24 * k, 4 * k}};
    return painted_on_first_use(size, "wind_arrow", [arrow](Vec2 p) { return polygon_distance(p, arrow); });
}

std::shared_ptr<Picture> make_star_picture(int size) {
    const float k = static_cast<float>(size) / 64.0f;
    std::vector<Vec2> star;
    // Five points and five inner corners, the top point straight up (rows run down).
    for (int i = 0; i < 10; ++i) {
        const float radius = (i % 2 == 0 ? 28.0f : 11.5f) * k;
        const float angle = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        star.emplace_back(radius * std::cos(angle), radius * std::sin(angle) + 2.0f * k);
    }
    return painted_on_first_use(size, "star", [star](Vec2 p) { return polygon_distance(p, star); });
}

std::shared_ptr<Picture> make_lock_picture(int size) {
    const float k = static_cast<float>(size) / 64.0f;
    const std::vector<Vec2> body = {{-17 * k, -2 * k}, {17 * k, -2 * k}, {17 * k, 24 * k}, {-17 * k, 24 * k}};
    return painted_on_first_use(size, "lock", [=](Vec2 p) {
        // The shackle: a half ring over the body, its legs running down into it.
        const Vec2 top(0.0f, -10.0f * k);
        const float ring = p.y < top.y ? std::abs(glm::length(p - top) - 11.0f * k) - 3.5f * k
                                       : std::abs(std::abs(p.x) - 11.0f * k) - 3.5f * k;
        const float shackle = p.y > 0.0f ? 1e9f : ring;
        return std::min(polygon_distance(p, body), shackle);
    });
}

std::shared_ptr<Picture> make_speaker_picture(bool muted, int size) {
    const float k = static_cast<float>(size) / 64.0f;
    const std::vector<Vec2> speaker = {{-24 * k, -8 * k}, {-12 * k, -8 * k}, {2 * k, -22 * k},
                                       {2 * k, 22 * k},   {-12 * k, 8 * k},  {-24 * k, 8 * k}};
    return painted_on_first_use(size, muted ? "speaker_muted" : "speaker", [=](Vec2 p) {
        float d = polygon_distance(p, speaker);
        if (muted) {
            // A cross beside the cone.
            d = std::min(d, segment_distance(p, {10 * k, -10 * k}, {28 * k, 10 * k}) - 2.5f * k);
            d = std::min(d, segment_distance(p, {10 * k, 10 * k}, {28 * k, -10 * k}) - 2.5f * k);
            return d;
        }
        // Two sound waves: arcs of rings right of the cone.
        for (const float radius : {12.0f * k, 22.0f * k}) {
            const Vec2 from(2.0f * k, 0.0f);
            const Vec2 q = p - from;
            const float arc = std::abs(glm::length(q) - radius) - 2.5f * k;
            if (q.x > 0.0f && std::abs(q.y) < q.x * 1.2f) d = std::min(d, arc);
        }
        return d;
    });
}

std::shared_ptr<Picture> make_damage_flash_picture(int width, int height) {
    width = std::max(width, 8);
    height = std::max(height, 8);
    return Picture::painted_on_first_use(
        width, height,
        [width, height] {
            Picture::Pixels rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // 0 at the centre, 1 at the middle of each edge, beyond 1 in the corners.
                    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
                    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
                    const float edge = std::clamp((std::sqrt(u * u + v * v) - 0.45f) / 0.75f, 0.0f, 1.0f);
                    const std::size_t i =
                        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
                    rgba[i + 3] = static_cast<std::uint8_t>(std::lround(edge * edge * 230.0f));
                }
            }
            return rgba;
        },
        "damage_flash");
}

}  // namespace bc
