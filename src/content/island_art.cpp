#include "content/island_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "content/mesh_builder.h"
#include "platform/engine/random.h"

namespace bc {

namespace {

constexpr Vec4 wet_sand{0.62f, 0.55f, 0.40f, 1.0f};
constexpr Vec4 dry_sand{0.86f, 0.79f, 0.58f, 1.0f};
constexpr Vec4 grass_low{0.30f, 0.48f, 0.18f, 1.0f};
constexpr Vec4 grass_high{0.20f, 0.36f, 0.13f, 1.0f};
constexpr Vec4 rock{0.46f, 0.44f, 0.41f, 1.0f};
constexpr Vec4 sea_deep{0.08f, 0.30f, 0.46f, 1.0f};
constexpr Vec4 sea_light{0.14f, 0.44f, 0.58f, 1.0f};
constexpr int coast_harmonics = 4;
constexpr int noise_lattice = 9;
// The terrain grid never has more cells a side than this, whatever shape it is asked for.
constexpr int max_cells = 512;

// Random values on a small lattice over the island, read back with smooth blending.
class ValueNoise {
public:
    explicit ValueNoise(Random& random) : values_(noise_lattice * noise_lattice) {
        for (float& v : values_) v = random.range(0.0f, 1.0f);
    }
    // u and v in [0, 1] across the island.
    float at(float u, float v) const {
        const float x = std::clamp(u, 0.0f, 1.0f) * (noise_lattice - 1), z = std::clamp(v, 0.0f, 1.0f) * (noise_lattice - 1);
        const int ix = std::min(static_cast<int>(x), noise_lattice - 2), iz = std::min(static_cast<int>(z), noise_lattice - 2);
        const float tx = glm::smoothstep(0.0f, 1.0f, x - static_cast<float>(ix));
        const float tz = glm::smoothstep(0.0f, 1.0f, z - static_cast<float>(iz));
        const float a = glm::mix(value(ix, iz), value(ix + 1, iz), tx);
        const float b = glm::mix(value(ix, iz + 1), value(ix + 1, iz + 1), tx);
        return glm::mix(a, b, tz);
    }

private:
    float value(int x, int z) const { return values_[static_cast<std::size_t>(z * noise_lattice + x)]; }
    std::vector<float> values_;
};

struct Harmonic {
    float amplitude;
    float phase;
};

}  // namespace

std::shared_ptr<Mesh> island_terrain(Random& random, const IslandShape& shape) {
    std::vector<Harmonic> coast;
    for (int k = 0; k < coast_harmonics; ++k) {
        coast.push_back({random.range(0.0f, 0.14f), random.range(0.0f, 2.0f * std::numbers::pi_v<float>)});
    }
    const ValueNoise hills(random);
    const ValueNoise detail(random);

    const int n = std::clamp(shape.cells, 2, max_cells);
    const float cell = shape.size / static_cast<float>(n);
    const float half = shape.size * 0.5f;
    std::vector<float> heights;
    auto height_at = [&](float x, float z) {
        const float angle = std::atan2(z, x);
        float coast_radius = 0.36f * shape.size;
        for (std::size_t k = 0; k < coast.size(); ++k) {
            coast_radius *= 1.0f + coast[k].amplitude * std::sin(static_cast<float>(k + 2) * angle + coast[k].phase);
        }
        const float r = std::sqrt(x * x + z * z) / coast_radius;  // 1 on the coastline
        const float land = glm::smoothstep(1.15f, 0.0f, r);
        const float u = (x + half) / shape.size, v = (z + half) / shape.size;
        const float relief = 0.45f + 0.55f * hills.at(u, v) + 0.12f * (detail.at(v, u) - 0.5f);
        return shape.peak * land * land * relief - 5.0f * glm::smoothstep(0.7f, 1.4f, r) + 0.8f * (land - 0.35f);
    };
    for (int row = 0; row <= n; ++row) {
        for (int col = 0; col <= n; ++col) {
            heights.push_back(height_at(-half + static_cast<float>(col) * cell, -half + static_cast<float>(row) * cell));
        }
    }
    const auto h = [&](int col, int row) {
        col = std::clamp(col, 0, n);
        row = std::clamp(row, 0, n);
        return heights[static_cast<std::size_t>(row * (n + 1) + col)];
    };
    std::vector<Vec4> colours;
    for (int row = 0; row <= n; ++row) {
        for (int col = 0; col <= n; ++col) {
            const float height = h(col, row);
            const float slope = std::hypot(h(col + 1, row) - h(col - 1, row), h(col, row + 1) - h(col, row - 1)) / (2.0f * cell);
            Vec4 c;
            if (height < 0.3f) {
                c = wet_sand;
            } else if (height < shape.beach) {
                c = dry_sand;
            } else {
                c = glm::mix(grass_low, grass_high, std::clamp(height / shape.peak, 0.0f, 1.0f));
                const float bare = std::max(glm::smoothstep(shape.rock * 0.8f, shape.rock, height / shape.peak),
                                            glm::smoothstep(0.6f, 1.0f, slope));
                c = glm::mix(c, rock, bare);
            }
            colours.push_back(c);
        }
    }
    MeshBuilder b;
    b.grid(Vec3(-half, 0.0f, -half), cell, n, n, heights, colours);
    return std::move(b).build();
}

std::shared_ptr<Mesh> water_plane(float size, float level) {
    constexpr int cells = 8;
    std::vector<float> heights((cells + 1) * (cells + 1), level);
    std::vector<Vec4> colours;
    for (int row = 0; row <= cells; ++row) {
        for (int col = 0; col <= cells; ++col) colours.push_back((row + col) % 2 == 0 ? sea_deep : sea_light);
    }
    MeshBuilder b;
    b.grid(Vec3(-size * 0.5f, 0.0f, -size * 0.5f), size / cells, cells, cells, heights, colours);
    return std::move(b).build();
}

}  // namespace bc
