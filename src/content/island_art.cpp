#include "content/island_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "content/environment_look.h"
#include "content/mesh_builder.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/media/renderer.h"
#include "platform/physics/box_collider.h"

namespace bc {

namespace {

constexpr Vec4 wet_sand{0.62f, 0.55f, 0.40f, 1.0f};
constexpr Vec4 dry_sand{0.80f, 0.70f, 0.46f, 1.0f};
constexpr Vec4 track_sand{0.70f, 0.60f, 0.40f, 1.0f};
constexpr Vec4 grass_low{0.30f, 0.48f, 0.18f, 1.0f};
constexpr Vec4 grass_high{0.20f, 0.36f, 0.13f, 1.0f};
constexpr Vec4 rock{0.46f, 0.44f, 0.41f, 1.0f};
constexpr Vec4 sea_deep{0.08f, 0.30f, 0.46f, 1.0f};
constexpr Vec4 sea_light{0.14f, 0.44f, 0.58f, 1.0f};
constexpr Vec4 palm_bark{0.42f, 0.33f, 0.22f, 1.0f};
constexpr Vec4 palm_leaf{0.18f, 0.45f, 0.14f, 1.0f};
constexpr Vec4 palm_leaf_dark{0.13f, 0.35f, 0.11f, 1.0f};
constexpr Vec4 stone{0.50f, 0.48f, 0.45f, 1.0f};
constexpr Vec4 sandbag{0.66f, 0.59f, 0.42f, 1.0f};
constexpr Vec4 sandbag_dark{0.55f, 0.49f, 0.34f, 1.0f};
constexpr Vec4 concrete{0.58f, 0.58f, 0.55f, 1.0f};
constexpr Vec4 concrete_dark{0.42f, 0.42f, 0.40f, 1.0f};
constexpr Vec4 slit_black{0.05f, 0.05f, 0.05f, 1.0f};
constexpr Vec4 plaster{0.85f, 0.80f, 0.70f, 1.0f};
constexpr Vec4 roof_red{0.58f, 0.24f, 0.16f, 1.0f};
constexpr Vec4 door_brown{0.32f, 0.22f, 0.13f, 1.0f};

constexpr int coast_harmonics = 4;
constexpr int noise_lattice = 9;
// The terrain grid never has more cells a side than this, whatever shape it is asked for.
constexpr int max_cells = 512;
// Triangles wholly this far under the sea are left out of the terrain: nobody sees them.
constexpr float deep_floor = -1.5f;

// The game's island, and the sea and haze around it.
constexpr std::uint64_t island_seed = 7;
// Cells of 6.25 m, so that the nest's peak falls on a point of the grid.
const IslandShape game_shape{450.0f, 72, 24.0f, 2.2f, 0.62f};
constexpr float sea_size = 1600.0f;
constexpr float sea_alpha = 0.85f;
// The hill under the nest: a peak on a point of the terrain grid, falling from `hill_top` to
// `hill_foot` so that the nest sees the ground right below it.
constexpr float hill_top = 3.0f;
constexpr float hill_foot = 20.0f;
// The battle ground blends into the hills around it over this distance.
constexpr float plain_blend = 35.0f;
// Height the ridges round the battle ground add to the land.
constexpr float ridge_height = 12.0f;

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

// The natural lie of an island: coast, hills and the sea floor beyond.
class Relief {
public:
    // The coast is drawn before the hills, so an island keeps its coast for a seed.
    Relief(Random& random, const IslandShape& shape)
        : shape_(shape), coast_(draw_coast(random)), hills_(random), detail_(random) {}

    float at(float x, float z) const {
        const float angle = std::atan2(z, x);
        float coast_radius = 0.36f * shape_.size;
        for (std::size_t k = 0; k < coast_.size(); ++k) {
            coast_radius *= 1.0f + coast_[k].amplitude * std::sin(static_cast<float>(k + 2) * angle + coast_[k].phase);
        }
        const float r = std::sqrt(x * x + z * z) / coast_radius;  // 1 on the coastline
        const float land = glm::smoothstep(1.15f, 0.0f, r);
        const float half = shape_.size * 0.5f;
        const float u = (x + half) / shape_.size, v = (z + half) / shape_.size;
        const float relief = 0.45f + 0.55f * hills_.at(u, v) + 0.12f * (detail_.at(v, u) - 0.5f);
        return shape_.peak * land * land * relief - 5.0f * glm::smoothstep(0.7f, 1.4f, r) + 0.8f * (land - 0.35f);
    }

private:
    static std::vector<Harmonic> draw_coast(Random& random) {
        std::vector<Harmonic> coast;
        for (int k = 0; k < coast_harmonics; ++k) {
            coast.push_back({random.range(0.0f, 0.14f), random.range(0.0f, 2.0f * std::numbers::pi_v<float>)});
        }
        return coast;
    }

    IslandShape shape_;
    std::vector<Harmonic> coast_;
    ValueNoise hills_;
    ValueNoise detail_;
};

// Heights on the points of a square grid centred on the origin, read back on the triangles the
// terrain mesh lays over them.
class HeightGrid {
public:
    HeightGrid(const IslandShape& shape, const std::function<float(float, float)>& height)
        : n_(std::clamp(shape.cells, 2, max_cells)), cell_(shape.size / static_cast<float>(n_)), half_(shape.size * 0.5f) {
        heights_.reserve(static_cast<std::size_t>((n_ + 1) * (n_ + 1)));
        for (int row = 0; row <= n_; ++row) {
            for (int col = 0; col <= n_; ++col) heights_.push_back(height(x_of(col), x_of(row)));
        }
    }

    int cells() const { return n_; }
    float cell() const { return cell_; }
    float x_of(int col) const { return -half_ + static_cast<float>(col) * cell_; }
    float at(int col, int row) const {
        col = std::clamp(col, 0, n_);
        row = std::clamp(row, 0, n_);
        return heights_[static_cast<std::size_t>(row * (n_ + 1) + col)];
    }
    float slope(int col, int row) const {
        return std::hypot(at(col + 1, row) - at(col - 1, row), at(col, row + 1) - at(col, row - 1)) / (2.0f * cell_);
    }

    // On the triangles of MeshBuilder::grid, whose diagonals alternate from cell to cell; beyond
    // the grid (or at no point at all), the height of its nearest edge.
    float surface(float x, float z) const {
        if (std::isnan(x) || std::isnan(z)) return at(0, 0);
        const float fx = std::clamp((x + half_) / cell_, 0.0f, static_cast<float>(n_));
        const float fz = std::clamp((z + half_) / cell_, 0.0f, static_cast<float>(n_));
        const int c = std::min(static_cast<int>(fx), n_ - 1), r = std::min(static_cast<int>(fz), n_ - 1);
        const float u = fx - static_cast<float>(c), v = fz - static_cast<float>(r);
        const float a = at(c, r), b = at(c + 1, r), d = at(c, r + 1), e = at(c + 1, r + 1);
        if ((r + c) % 2 == 0) {  // diagonal from a to e
            return u >= v ? a + u * (b - a) + v * (e - b) : a + v * (d - a) + u * (e - d);
        }
        // diagonal from b to d
        return u + v <= 1.0f ? a + u * (b - a) + v * (d - a) : e + (1.0f - u) * (d - e) + (1.0f - v) * (b - e);
    }

private:
    int n_;
    float cell_;
    float half_;
    std::vector<float> heights_;
};

// Hash noise on the grid's points: the same point always gives the same value in [0, 1].
float speckle(int col, int row) {
    std::uint32_t h = static_cast<std::uint32_t>(col) * 0x8da6b343u ^ static_cast<std::uint32_t>(row) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Sandy ground where it is not grass: tracks worn across the game's battle ground.
using SandyGround = bool (*)(float x, float z);

Vec4 ground_colour(const HeightGrid& g, const IslandShape& shape, SandyGround sandy, int col, int row) {
    const float height = g.at(col, row);
    if (height < 0.3f) return wet_sand;
    if (height < shape.beach) return dry_sand;
    if (sandy && sandy(g.x_of(col), g.x_of(row))) return glm::mix(track_sand, dry_sand, speckle(col, row));
    // Patchy grass, so the flat ground shows its distance.
    const float patch = 0.88f + 0.24f * speckle(col, row);
    const Vec4 c = Vec4(Vec3(glm::mix(grass_low, grass_high, std::clamp(height / shape.peak, 0.0f, 1.0f))) * patch, 1.0f);
    const float bare = std::max(glm::smoothstep(shape.rock * 0.8f, shape.rock, height / shape.peak),
                                glm::smoothstep(0.6f, 1.0f, g.slope(col, row)));
    return glm::mix(c, rock, bare);
}

void lay_terrain(MeshBuilder& b, const HeightGrid& g, const IslandShape& shape, SandyGround sandy) {
    const int n = g.cells();
    b.grid(Vec3(g.x_of(0), 0.0f, g.x_of(0)), g.cell(), n, n, [&](int c, int r) { return g.at(c, r); },
           [&](int c, int r) { return ground_colour(g, shape, sandy, c, r); });
}

std::shared_ptr<Mesh> terrain_mesh(std::shared_ptr<const HeightGrid> grid, const IslandShape& shape,
                                   SandyGround sandy = nullptr) {
    MeshBuilder box = MeshBuilder::box_only();
    lay_terrain(box, *grid, shape, sandy);
    return Mesh::generated_on_first_use(box.bounds(), [grid, shape, sandy] {
        MeshBuilder b;
        lay_terrain(b, *grid, shape, sandy);
        MeshData data = std::move(b).data();
        std::vector<std::uint32_t> kept;
        kept.reserve(data.indices.size());
        for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
            const bool deep = std::all_of(data.indices.begin() + static_cast<std::ptrdiff_t>(t),
                                          data.indices.begin() + static_cast<std::ptrdiff_t>(t + 3),
                                          [&](std::uint32_t i) { return data.positions[i].y < deep_floor; });
            if (!deep) kept.insert(kept.end(), data.indices.begin() + static_cast<std::ptrdiff_t>(t),
                                   data.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
        }
        data.indices = std::move(kept);
        return data;
    });
}

// How far (x, z) lies outside the area; 0 inside it.
float outside(const IslandArea& area, float x, float z) {
    const float dx = std::max({area.min.x - x, 0.0f, x - area.max.x});
    const float dz = std::max({area.min.y - z, 0.0f, z - area.max.y});
    return std::sqrt(dx * dx + dz * dz);
}

// The game's island: the natural relief with the battle ground levelled in a valley of low
// ridges beside and behind it, and the nest's hill raised.
float game_ground(const Relief& relief, float x, float z) {
    const float away = outside(island_battle_ground, x, z);
    // No ridge between the nest and the battle ground.
    const float beside = glm::smoothstep(island_battle_ground.min.y - 10.0f, island_battle_ground.min.y + 30.0f, z);
    const float ridge = ridge_height * beside * glm::smoothstep(10.0f, 40.0f, away) * (1.0f - glm::smoothstep(55.0f, 90.0f, away));
    const float natural = relief.at(x, z);
    const float raised = natural + ridge * glm::clamp(natural / game_shape.beach, 0.0f, 1.0f);
    const float level = 1.0f - glm::smoothstep(0.0f, plain_blend, away);
    const float ground = glm::mix(raised, island_battle_height, level);
    const float r = std::hypot(x - island_firing_position.x, z - island_firing_position.z);
    const float hill = island_firing_position.y - (island_firing_position.y + 5.0f) * glm::smoothstep(hill_top, hill_foot, r);
    return std::max(ground, hill);
}

// A track winding across the battle ground and one from the foot of the nest's hill to its back.
bool on_track(float x, float z) {
    if (outside(island_battle_ground, x, z) > 4.0f) return false;
    const bool across = std::abs(z - (-5.0f + 22.0f * std::sin(x / 38.0f))) < 5.0f;
    const bool along = std::abs(x - (8.0f + 14.0f * std::sin(z / 30.0f))) < 4.5f;
    return across || along;
}

const std::shared_ptr<const HeightGrid>& game_heights() {
    static const std::shared_ptr<const HeightGrid> grid = [] {
        Random random(island_seed);
        const Relief relief(random, game_shape);
        return std::make_shared<const HeightGrid>(game_shape, [&](float x, float z) { return game_ground(relief, x, z); });
    }();
    return grid;
}

// The view from the nest onto the battle ground: the ground between them and the battle
// ground itself, with room around it.
bool in_view(float x, float z) {
    constexpr float margin = 8.0f;
    if (outside(island_battle_ground, x, z) < margin) return true;
    const Vec2 nest{island_firing_position.x, island_firing_position.z};
    if (z < nest.y - margin || z > island_battle_ground.min.y) return glm::distance(Vec2(x, z), nest) < hill_foot;
    const float along = (z - nest.y) / (island_battle_ground.min.y - nest.y);
    return std::abs(x - nest.x) < margin + along * (island_battle_ground.max.x - nest.x);
}

// Places on land outside the view, drawn from `random` in turn; `fits` picks the ground.
std::vector<Vec3> scatter(Random& random, int wanted, const std::function<bool(float)>& fits) {
    std::vector<Vec3> found;
    const float half = game_shape.size * 0.45f;
    for (int attempt = 0; attempt < 40 * wanted && static_cast<int>(found.size()) < wanted; ++attempt) {
        const float x = random.range(-half, half), z = random.range(-half, half);
        const float h = island_height(x, z);
        if (!fits(h) || in_view(x, z)) continue;
        const bool crowded = std::any_of(found.begin(), found.end(), [&](const Vec3& p) { return glm::distance(Vec2(p.x, p.z), Vec2(x, z)) < 7.0f; });
        if (!crowded) found.push_back({x, h, z});
    }
    return found;
}

// A leaning trunk of two pieces and a crown of drooping fronds.
void add_palm(MeshBuilder& b, const Vec3& foot, float height, float lean_deg, float turn_deg) {
    const float lean = glm::radians(lean_deg), turn = glm::radians(turn_deg);
    const Vec3 bend{std::sin(turn) * std::sin(lean), std::cos(lean), std::cos(turn) * std::sin(lean)};
    const Vec3 middle = foot + Vec3(0.0f, height * 0.5f, 0.0f) + Vec3(bend.x, 0.0f, bend.z) * (height * 0.15f);
    const Vec3 top = foot + bend * height + Vec3(bend.x, 0.0f, bend.z) * (height * 0.2f);
    b.cylinder(foot - Vec3(0.0f, 0.3f, 0.0f), middle, 0.22f, 5, palm_bark);
    b.cylinder(middle - (middle - foot) * 0.05f, top, 0.17f, 5, palm_bark);
    for (int f = 0; f < 5; ++f) {
        const float around = turn_deg + 72.0f * static_cast<float>(f);
        const Vec3 out{std::sin(glm::radians(around)), 0.0f, std::cos(glm::radians(around))};
        b.set_frame(top + out * 1.5f - Vec3(0.0f, 0.35f, 0.0f), {22.0f, around, 0.0f});
        b.box(Vec3(0.0f), {0.9f, 0.08f, 3.4f}, f % 2 == 0 ? palm_leaf : palm_leaf_dark);
    }
    b.reset_frame();
}

// One object of the island's scenery: drawn, and with a tag a blocker with its box collider.
struct Piece {
    std::string name;
    std::string tag;  // empty for scenery that is drawn only
    Vec3 position{0.0f};
    float turn = 0.0f;  // about the vertical, degrees
    Vec3 collider{0.0f};
    std::shared_ptr<Mesh> mesh;
    Vec4 colour{1.0f};
};

// A blocker standing on the ground at `foot`, filling its collider box.
Piece blocker(std::string name, std::string tag, const Vec3& foot, float turn, const Vec3& size, std::shared_ptr<Mesh> mesh) {
    return {std::move(name), std::move(tag), foot + Vec3(0.0f, size.y * 0.5f, 0.0f), turn, size, std::move(mesh)};
}

void add_palms(std::vector<Piece>& pieces, Random& random) {
    const std::vector<Vec3> feet = scatter(random, 22, [](float h) { return h > 0.5f && h < 7.0f; });
    std::vector<Vec4> shape;  // height, lean, turn per palm
    for (std::size_t i = 0; i < feet.size(); ++i) {
        shape.push_back({random.range(7.0f, 11.0f), random.range(4.0f, 18.0f), random.range(0.0f, 360.0f), 0.0f});
    }
    pieces.push_back({"island_palms", "", Vec3(0.0f), 0.0f, Vec3(0.0f), mesh_on_first_use([feet, shape](MeshBuilder& b) {
                          for (std::size_t i = 0; i < feet.size(); ++i) add_palm(b, feet[i], shape[i].x, shape[i].y, shape[i].z);
                      })});
}

void add_rocks(std::vector<Piece>& pieces, Random& random) {
    const std::vector<Vec3> spots = scatter(random, 14, [](float h) { return h > 1.0f && h < 20.0f; });
    std::vector<Vec4> sizes;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        sizes.push_back({random.range(0.8f, 2.6f), random.range(0.5f, 1.4f), random.range(0.8f, 2.2f), random.range(0.0f, 90.0f)});
    }
    // The largest stand as blockers; the rest are drawn only, in one mesh.
    std::vector<std::size_t> small;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const Vec3 size = 2.0f * Vec3(sizes[i]);
        if (size.x * size.z < 6.0f) {
            small.push_back(i);
            continue;
        }
        // Sunk a little, so its round foot meets sloping ground.
        pieces.push_back(blocker("boulder", "blocker", spots[i] - Vec3(0.0f, size.y * 0.3f, 0.0f), sizes[i].w, size * 0.8f,
                                 mesh_on_first_use([size](MeshBuilder& b) { b.sphere(Vec3(0.0f), size * 0.5f, 3, 6, stone); })));
    }
    pieces.push_back({"island_rocks", "", Vec3(0.0f), 0.0f, Vec3(0.0f), mesh_on_first_use([spots, sizes, small](MeshBuilder& b) {
                          for (std::size_t i : small) {
                              b.set_frame(spots[i], {0.0f, sizes[i].w, 0.0f});
                              b.sphere(Vec3(0.0f), Vec3(sizes[i]), 3, 6, stone);
                          }
                      })});
}

// A sandbag wall of two courses, filling its box.
std::shared_ptr<Mesh> sandbag_wall(const Vec3& size) {
    return mesh_on_first_use([size](MeshBuilder& b) {
        b.box({0.0f, -size.y * 0.25f, 0.0f}, {size.x, size.y * 0.5f, size.z}, sandbag);
        b.box({0.0f, size.y * 0.25f, 0.0f}, {size.x * 0.96f, size.y * 0.5f, size.z * 0.84f}, sandbag_dark);
    });
}

// A concrete bunker with a roof slab and a firing slit on its front (-z, towards the nest).
std::shared_ptr<Mesh> bunker(const Vec3& size) {
    return mesh_on_first_use([size](MeshBuilder& b) {
        b.box({0.0f, -size.y * 0.08f, 0.0f}, {size.x, size.y * 0.84f, size.z}, concrete);
        b.box({0.0f, size.y * 0.42f, 0.0f}, {size.x * 1.08f, size.y * 0.16f, size.z * 1.08f}, concrete_dark);
        b.box({0.0f, size.y * 0.12f, -size.z * 0.5f}, {size.x * 0.6f, size.y * 0.12f, 0.1f}, slit_black);
    });
}

// A plastered hut with a hipped roof and a door towards the nest.
std::shared_ptr<Mesh> hut(const Vec3& size) {
    return mesh_on_first_use([size](MeshBuilder& b) {
        const float wall = size.y * 0.62f;
        b.box({0.0f, -size.y * 0.5f + wall * 0.5f, 0.0f}, {size.x, wall, size.z}, plaster);
        b.set_frame({0.0f, -size.y * 0.5f + wall, 0.0f}, {0.0f, 45.0f, 0.0f}, {size.x * 0.78f, 1.0f, size.z * 0.78f});
        b.cone(Vec3(0.0f), {0.0f, size.y - wall, 0.0f}, 1.0f, 0.0f, 4, roof_red);
        b.reset_frame();
        b.box({0.0f, -size.y * 0.5f + wall * 0.38f, -size.z * 0.5f}, {size.x * 0.2f, wall * 0.76f, 0.12f}, door_brown);
    });
}

struct Fortification {
    Vec2 at;  // world x and z
    float turn;
    Vec3 size;
};

// Walls and bunkers just behind and beside the battle ground, huts beyond them.
const Fortification walls[] = {
    {{-28.0f, 88.0f}, 0.0f, {12.0f, 1.2f, 1.0f}}, {{38.0f, 87.0f}, 0.0f, {10.0f, 1.2f, 1.0f}},
    {{84.0f, 10.0f}, 90.0f, {10.0f, 1.2f, 1.0f}}, {{-84.0f, 35.0f}, 90.0f, {12.0f, 1.2f, 1.0f}},
    {{-60.0f, 95.0f}, 20.0f, {8.0f, 1.2f, 1.0f}},
};
const Fortification bunkers[] = {
    {{-48.0f, 92.0f}, 0.0f, {6.0f, 2.6f, 5.0f}}, {{12.0f, 94.0f}, 0.0f, {7.0f, 2.8f, 5.0f}},
    {{88.0f, 50.0f}, -70.0f, {6.0f, 2.6f, 5.0f}},
};
const Fortification huts[] = {
    {{-25.0f, 108.0f}, 5.0f, {6.0f, 5.0f, 5.0f}}, {{30.0f, 110.0f}, -8.0f, {7.0f, 5.5f, 5.5f}},
    {{62.0f, 100.0f}, -30.0f, {5.5f, 4.8f, 5.0f}},
};

void add_fortifications(std::vector<Piece>& pieces) {
    const auto place = [&](const Fortification& f, const char* name, const char* tag,
                           std::shared_ptr<Mesh> (*art)(const Vec3&)) {
        const float ground = island_height(f.at.x, f.at.y);
        // Skipped where the island's coast leaves it in the sea.
        if (ground < game_shape.beach * 0.5f) return;
        // Sunk a little, so no gap shows under it on sloping ground.
        const Vec3 size = f.size + Vec3(0.0f, 0.3f, 0.0f);
        pieces.push_back(blocker(name, tag, {f.at.x, ground - 0.3f, f.at.y}, f.turn, size, art(size)));
    };
    for (const Fortification& f : walls) place(f, "sandbag_wall", "blocker", sandbag_wall);
    for (const Fortification& f : bunkers) place(f, "bunker", "blocker", bunker);
    for (const Fortification& f : huts) place(f, "hut", "building_blocker", hut);
}

// The player's nest on the hill top: a concrete pad and a low sandbag parapet in front, below
// the line of the shots. Drawn only, so that no shot stops on it.
Piece nest() {
    return {"sniper_nest", "", island_firing_position, 0.0f, Vec3(0.0f), mesh_on_first_use([](MeshBuilder& b) {
                b.box({0.0f, -0.7f, 0.0f}, {5.0f, 1.6f, 5.0f}, concrete);  // down into the falling hill
                for (int i = -2; i <= 2; ++i) {
                    const float around = 24.0f * static_cast<float>(i);
                    const Vec3 out{std::sin(glm::radians(around)), 0.0f, std::cos(glm::radians(around))};
                    b.set_frame(out * 2.4f + Vec3(0.0f, 0.3f, 0.0f), {0.0f, around, 0.0f});
                    b.box(Vec3(0.0f), {1.05f, 0.42f, 0.5f}, i % 2 == 0 ? sandbag : sandbag_dark);
                }
                b.reset_frame();
            })};
}

// The island's scenery, made once: the island is the same in every run, so every mission scene
// shares the meshes and the window makes their triangles once.
const std::vector<Piece>& island_scenery() {
    static const std::vector<Piece> pieces = [] {
        std::vector<Piece> out;
        out.push_back({"island_terrain", "", Vec3(0.0f), 0.0f, Vec3(0.0f), terrain_mesh(game_heights(), game_shape, on_track)});
        out.push_back({"island_sea", "", Vec3(0.0f), 0.0f, Vec3(0.0f), water_plane(sea_size), Vec4(1.0f, 1.0f, 1.0f, sea_alpha)});
        out.push_back(nest());
        Random random(island_seed);
        add_palms(out, random);
        add_rocks(out, random);
        add_fortifications(out);
        return out;
    }();
    return pieces;
}

void add_look(Object& environment) {
    environment_look& look = environment.add<environment_look>();
    look.sky_top_color = Vec4(0.13f, 0.40f, 0.80f, 1.0f);
    look.sky_horizon_color = Vec4(0.64f, 0.83f, 0.94f, 1.0f);
    look.sun_direction = glm::normalize(Vec3(-0.45f, -0.75f, 0.5f));
}

}  // namespace

std::shared_ptr<Mesh> island_terrain(Random& random, const IslandShape& shape) {
    const Relief relief(random, shape);
    auto grid = std::make_shared<const HeightGrid>(shape, [&](float x, float z) { return relief.at(x, z); });
    return terrain_mesh(std::move(grid), shape);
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

float island_height(float x, float z) { return game_heights()->surface(x, z); }

void add_island_backdrop(World& world, Object& environment) {
    add_look(environment);
    for (const Piece& piece : island_scenery()) {
        Object& o = world.create(piece.name, &environment);
        o.transform().set_local_position(piece.position);
        o.transform().set_local_euler_angles({0.0f, piece.turn, 0.0f});
        Renderer& art = o.add<Renderer>();
        art.mesh = piece.mesh;
        art.color = piece.colour;
        if (piece.tag.empty()) continue;
        o.set_tag(piece.tag);
        o.add<BoxCollider>(piece.collider);
    }
}

}  // namespace bc
