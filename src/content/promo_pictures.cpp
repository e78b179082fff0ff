#include "content/promo_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/hud_pictures.h"
#include "platform/engine/math.h"

namespace bc {

namespace {

// One preset game's look: the sky's two colours and the hills' colour.
struct GameLook {
    Vec3 sky_top;
    Vec3 sky_low;
    Vec3 hills;
};

const GameLook looks[] = {
    {{0.10f, 0.25f, 0.55f}, {0.95f, 0.65f, 0.35f}, {0.12f, 0.30f, 0.16f}},  // dusk over green hills
    {{0.55f, 0.75f, 0.95f}, {0.95f, 0.90f, 0.70f}, {0.80f, 0.55f, 0.25f}},  // desert noon
    {{0.05f, 0.05f, 0.20f}, {0.35f, 0.20f, 0.45f}, {0.10f, 0.10f, 0.15f}},  // night
    {{0.60f, 0.85f, 0.95f}, {0.95f, 0.98f, 1.00f}, {0.85f, 0.90f, 0.95f}},  // snow
    {{0.85f, 0.30f, 0.15f}, {0.98f, 0.80f, 0.30f}, {0.35f, 0.12f, 0.08f}},  // volcano red
};
constexpr int look_count = static_cast<int>(sizeof(looks) / sizeof(looks[0]));

const GameLook& look_of(int game) { return looks[game % look_count]; }

void put(Picture::Pixels& rgba, std::size_t i, Vec3 colour, float alpha = 1.0f) {
    const Vec3 c = glm::clamp(colour, Vec3(0.0f), Vec3(1.0f)) * 255.0f;
    rgba[i] = static_cast<std::uint8_t>(std::lround(c.r));
    rgba[i + 1] = static_cast<std::uint8_t>(std::lround(c.g));
    rgba[i + 2] = static_cast<std::uint8_t>(std::lround(c.b));
    rgba[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

// The colour of a ring board at distance `d` from its centre, in units of its radius: red
// centre, then white and red rings, each edge smoothed over `pixel`; nothing (alpha 0) beyond it.
Vec4 board_colour(float d, float pixel) {
    const Vec3 red{0.85f, 0.12f, 0.10f};
    const Vec3 white{0.97f, 0.97f, 0.95f};
    const float rings = d * 5.0f;
    const int ring = static_cast<int>(rings);
    // How far into the next ring this pixel reaches, for a smooth edge between the two.
    const float next = pixel_coverage((static_cast<float>(ring + 1) - rings) / (pixel * 5.0f));
    const Vec3 own = ring % 2 == 0 ? red : white;
    const Vec3 beyond = ring % 2 == 0 ? white : red;
    return {glm::mix(own, beyond, next), pixel_coverage((d - 1.0f) / pixel)};
}

// A sky fading from `sky_top` to `sky_low`, hills rising in waves of the game's own rhythm,
// and a ring board standing on them; `u`, `v` run 0..1 across and down the picture.
Vec3 scene_colour(const GameLook& look, int game, float u, float v, Vec2 board, float board_radius, float pixel,
                  float aspect) {
    Vec3 colour = glm::mix(look.sky_top, look.sky_low, v);
    const float wave = 1.5f + static_cast<float>(game % 3);
    const float hill_top = 0.68f - 0.08f * std::sin(u * 6.2832f * wave + static_cast<float>(game));
    colour = glm::mix(colour, look.hills, pixel_coverage((hill_top - v) / pixel));
    const Vec2 offset{(u - board.x) * aspect, v - board.y};
    const Vec4 ring = board_colour(glm::length(offset) / board_radius, pixel / board_radius);
    return glm::mix(colour, Vec3(ring), ring.a);
}

Picture::Pixels paint_interstitial(int game, int width, int height) {
    const GameLook& look = look_of(game);
    Picture::Pixels rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Vec2 board{0.30f + 0.1f * static_cast<float>(game % 4), 0.50f};
    // A band across the bottom in the game's hill colour, darker: where the buttons sit.
    const float band = 0.84f;
    for (int y = 0; y < height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            Vec3 colour = scene_colour(look, game, u, v, board, 0.22f, 1.0f / static_cast<float>(height), aspect);
            if (v > band) colour = look.hills * 0.45f;
            put(rgba, (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4,
                colour);
        }
    }
    return rgba;
}

Picture::Pixels paint_icon(int game, int size) {
    const GameLook& look = look_of(game);
    Picture::Pixels rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float pixel = 1.0f / static_cast<float>(size);
    // Rounded corners: the distance beyond a square inset by the corner's radius.
    const float corner = 0.18f;
    for (int y = 0; y < size; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) * pixel;
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * pixel;
            const Vec2 inner = glm::max(glm::abs(Vec2(u, v) - 0.5f) - (0.5f - corner), Vec2(0.0f));
            const float alpha = pixel_coverage((glm::length(inner) - corner) / pixel);
            const Vec3 colour = scene_colour(look, game, u, v, {0.5f, 0.46f}, 0.30f, pixel, 1.0f);
            put(rgba, (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4,
                colour, alpha);
        }
    }
    return rgba;
}

}  // namespace

std::vector<std::shared_ptr<Picture>> make_promo_interstitial_pictures(int count, int width, int height) {
    std::vector<std::shared_ptr<Picture>> pictures;
    for (int game = 0; game < count; ++game) {
        pictures.push_back(Picture::painted_on_first_use(
            width, height, [=] { return paint_interstitial(game, width, height); },
            "promo_interstitial_" + std::to_string(game)));
    }
    return pictures;
}

std::shared_ptr<Picture> make_disc_picture(int size) {
    return Picture::painted_on_first_use(size, size, [size] {
        Picture::Pixels rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
        const float half = static_cast<float>(size) * 0.5f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half));
                put(rgba, (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4,
                    Vec3(1.0f), pixel_coverage(d - half + 1.0f));
            }
        }
        return rgba;
    }, "disc");
}

std::vector<std::shared_ptr<Picture>> make_promo_icon_pictures(int count, int size) {
    std::vector<std::shared_ptr<Picture>> pictures;
    for (int game = 0; game < count; ++game) {
        pictures.push_back(Picture::painted_on_first_use(size, size, [=] { return paint_icon(game, size); },
                                                         "promo_icon_" + std::to_string(game)));
    }
    return pictures;
}

}  // namespace bc
