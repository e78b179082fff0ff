/*
 * Paints portraits and continent flags pixel by pixel from two colour tables. The make functions
 * only wrap a painting function, a size and a name for each table entry, and the pixels are
 * computed when a picture is first used. Both painters work alike: they take a pixel's signed
 * distance to a circle, turn it into a coverage with pixel_coverage, blend the colours by it with
 * mix and store the result with put. Later shapes cover earlier ones, so the drawing order
 * matters.
 */
#include "content/battle_pictures.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/hud_pictures.h"

namespace bc {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Pixels lie row by row, four bytes each and fully opaque. In a picture 64 wide, x = 3, y = 2
// starts at byte (2 * 64 + 3) * 4 = 524. There is no bounds check, so x and y must lie inside the
// picture.
void put(Picture::Pixels& p, int width, int x, int y, Rgb c) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    p[i] = c.r;
    p[i + 1] = c.g;
    p[i + 2] = c.b;
    p[i + 3] = 255;
}

Rgb mix(Rgb a, Rgb b, float t) {
    const auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

struct Look {
    Rgb background, skin, hair, shirt;
    float hair_height;  // share of the head the hair covers from the top
};

// The order sets the names: the first entry becomes "avatar.1". Reordering the entries would give
// an existing name another face.
constexpr std::array<Look, 8> looks = {{
    {{70, 120, 200}, {240, 200, 170}, {60, 40, 20}, {200, 60, 50}, 0.35f},
    {{220, 160, 60}, {200, 150, 110}, {20, 20, 20}, {40, 120, 70}, 0.55f},
    {{90, 170, 110}, {150, 100, 70}, {30, 20, 15}, {230, 220, 80}, 0.25f},
    {{170, 80, 160}, {250, 215, 190}, {230, 200, 90}, {50, 60, 140}, 0.6f},
    {{60, 60, 70}, {110, 70, 50}, {10, 10, 10}, {240, 130, 40}, 0.3f},
    {{230, 110, 110}, {230, 190, 150}, {150, 70, 30}, {80, 80, 90}, 0.45f},
    {{110, 200, 210}, {180, 130, 90}, {90, 90, 90}, {150, 40, 120}, 0.2f},
    {{200, 200, 120}, {245, 205, 175}, {120, 60, 20}, {30, 150, 160}, 0.5f},
}};

// A round head over rounded shoulders; hair covers the top of the head by the look's share.
Picture::Pixels paint_avatar(const Look& look, int size) {
    Picture::Pixels p(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float s = static_cast<float>(size);
    const float head_x = s * 0.5f, head_y = s * 0.4f, head_r = s * 0.22f;
    // The body is a circle centred below the bottom edge, so only its upper arc shows as
    // shoulders. At size 64 its top is at 67.2 - 26.88 = 40.32, just under the chin at 25.6 +
    // 14.08 = 39.68.
    const float body_y = s * 1.05f, body_r = s * 0.42f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the middle of the pixel, which keeps the shapes symmetrical about the
            // picture's centre.
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            Rgb c = look.background;
            // Negative inside the circle, positive outside and zero on its edge.
            const float body = std::hypot(fx - head_x, fy - body_y) - body_r;
            c = mix(c, look.shirt, pixel_coverage(body));
            const float head = std::hypot(fx - head_x, fy - head_y) - head_r;
            // The hair ends at a straight horizontal line. At size 64 the head spans 11.52 to
            // 39.68, so a share of 0.35 puts the line at about 21.4 and rows 0 to 20 get the hair
            // colour.
            const bool hair = fy < head_y - head_r + 2.0f * head_r * look.hair_height;
            c = mix(c, hair ? look.hair : look.skin, pixel_coverage(head));
            put(p, size, x, y, c);
        }
    }
    return p;
}

struct Flag {
    const char* continent;
    std::array<Rgb, 3> stripes;
    bool vertical;
    Rgb emblem;
};

constexpr std::array<Flag, 6> flag_looks = {{
    {"Asia", {{{200, 30, 40}, {250, 210, 40}, {200, 30, 40}}}, false, {255, 255, 255}},
    {"Africa", {{{30, 140, 60}, {250, 200, 30}, {200, 40, 30}}}, true, {20, 20, 20}},
    {"Europe", {{{30, 60, 160}, {30, 60, 160}, {30, 60, 160}}}, false, {250, 220, 40}},
    {"North America", {{{200, 40, 50}, {255, 255, 255}, {40, 60, 150}}}, false, {255, 255, 255}},
    {"South America", {{{40, 160, 80}, {250, 220, 30}, {30, 80, 170}}}, true, {255, 255, 255}},
    {"Oceania", {{{20, 120, 190}, {255, 255, 255}, {20, 120, 190}}}, true, {230, 60, 50}},
}};

// Three stripes and a round emblem in the middle.
Picture::Pixels paint_flag(const Flag& flag, int width, int height) {
    Picture::Pixels p(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const float cx = static_cast<float>(width) * 0.5f, cy = static_cast<float>(height) * 0.5f;
    const float r = static_cast<float>(height) * 0.18f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division gives stripe 0, 1 or 2, and never 3 because x and y stay below the
            // size. A width of 48 splits into 16 columns each; a height of 32 splits into 11, 11
            // and 10 rows.
            const int along = flag.vertical ? x * 3 / width : y * 3 / height;
            Rgb c = flag.stripes[static_cast<std::size_t>(along)];
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - r;
            c = mix(c, flag.emblem, pixel_coverage(d));
            put(p, width, x, y, c);
        }
    }
    return p;
}

}  // namespace

std::vector<std::shared_ptr<Picture>> make_avatar_pictures(int size) {
    std::vector<std::shared_ptr<Picture>> avatars;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const Look look = looks[i];
        // The painter captures its look and size by value, since it runs after this function has
        // returned.
        avatars.push_back(Picture::painted_on_first_use(
            size, size, [look, size] { return paint_avatar(look, size); }, "avatar." + std::to_string(i + 1)));
    }
    return avatars;
}

std::vector<std::shared_ptr<Picture>> make_continent_flags(int width, int height) {
    std::vector<std::shared_ptr<Picture>> flags;
    for (const Flag& flag : flag_looks) {
        flags.push_back(Picture::painted_on_first_use(
            width, height, [flag, width, height] { return paint_flag(flag, width, height); },
            std::string("flag.") + flag.continent));
    }
    return flags;
}

}  // namespace bc
