#include "content/range_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "content/mesh_builder.h"
#include "platform/engine/world.h"
#include "platform/media/renderer.h"

namespace bc {

namespace {

constexpr Vec4 grass_dark{0.20f, 0.34f, 0.12f, 1.0f};
constexpr Vec4 grass_light{0.33f, 0.47f, 0.18f, 1.0f};
constexpr Vec4 earth{0.43f, 0.32f, 0.20f, 1.0f};
constexpr Vec4 earth_dark{0.33f, 0.24f, 0.15f, 1.0f};
constexpr Vec4 concrete{0.55f, 0.55f, 0.52f, 1.0f};
constexpr Vec4 paint_yellow{0.95f, 0.78f, 0.10f, 1.0f};
constexpr Vec4 post_white{0.90f, 0.90f, 0.88f, 1.0f};
constexpr Vec4 post_red{0.80f, 0.10f, 0.08f, 1.0f};
constexpr Vec4 wood{0.47f, 0.33f, 0.19f, 1.0f};
constexpr Vec4 wood_dark{0.32f, 0.22f, 0.12f, 1.0f};
constexpr Vec4 mat_green{0.13f, 0.20f, 0.11f, 1.0f};
constexpr Vec4 bar_black{0.06f, 0.06f, 0.06f, 1.0f};
constexpr Vec4 bark{0.30f, 0.21f, 0.13f, 1.0f};
// Plate colours of the distance markers, 25 m, 50 m, ... (then over again).
constexpr Vec4 plate_colours[] = {{0.95f, 0.80f, 0.10f, 1.0f}, {0.85f, 0.15f, 0.10f, 1.0f}, {0.12f, 0.35f, 0.80f, 1.0f},
                                  {0.92f, 0.92f, 0.90f, 1.0f}, {0.95f, 0.50f, 0.08f, 1.0f}, {0.15f, 0.55f, 0.25f, 1.0f}};
constexpr float marker_spacing = 25.0f;
constexpr float lane_post_spacing = 10.0f;
constexpr float ground_cell = 2.0f;
// Berms: half the width of their flat crests, and the run of their slopes per metre of height.
constexpr float back_crest = 2.5f;
constexpr float side_crest = 1.5f;
constexpr float slope_run = 1.6f;
// However far and wide the boards of a record stand, even one that was never checked, the art
// stops growing here: the range's extent, the ground's cells a side, and the trees of a row,
// the lane posts and the distance markers of each side.
constexpr float max_extent = 2500.0f;
constexpr float max_ground_cells = 256.0f;
constexpr float max_trees_per_row = 64.0f;
constexpr float max_lane_posts = 100.0f;
constexpr int max_distance_markers = 40;
constexpr int max_bag_rows = 16;
constexpr int max_bags_per_row = 32;

// `v` within [lo, hi]; lo for a value that is not a number.
float bounded(float v, float lo, float hi) { return v >= lo ? std::min(v, hi) : lo; }

// How many pieces of about `piece` fill `length`: at least 1 and at most `most`, whatever the length.
int pieces(float length, float piece, int most) {
    const float n = length / piece;
    if (!(n > 1.0f)) return 1;
    return n < static_cast<float>(most) ? static_cast<int>(std::lround(n)) : most;
}

// Hash noise on the integer lattice: the same point always gives the same value in [0, 1].
float lattice(int x, int z, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(z) * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffffu);
}

// Smooth noise in [0, 1], one feature per unit.
float noise(float x, float z, std::uint32_t salt) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = glm::smoothstep(0.0f, 1.0f, x - fx), tz = glm::smoothstep(0.0f, 1.0f, z - fz);
    const float a = glm::mix(lattice(ix, iz, salt), lattice(ix + 1, iz, salt), tx);
    const float b = glm::mix(lattice(ix, iz + 1, salt), lattice(ix + 1, iz + 1, salt), tx);
    return glm::mix(a, b, tz);
}

Vec4 shade(const Vec4& colour, float factor) { return Vec4(Vec3(colour) * factor, colour.a); }

// Where things stand, from the boards of the level.
struct Layout {
    float far = 20.0f;          // the farthest board
    float half_width = 8.0f;    // the widest board from the centre line
    float back_z = 0.0f;        // crest of the back berm
    float back_height = 0.0f;
    float side_x = 0.0f;        // crest of the side berms
    float side_height = 4.0f;
    float post_x = 0.0f;        // the line of lane posts and distance markers

    explicit Layout(const LevelRecord& level) {
        for (const BoardPlacement& b : level.boards) {
            far = std::max(far, bounded(b.position.z + b.size, far, max_extent));
            half_width = std::max(half_width, bounded(std::abs(b.position.x) + b.size, half_width, max_extent));
        }
        // The foot of each berm stays clear of the boards and markers in front of it.
        back_height = 6.0f + far * 0.03f;
        back_z = far + 6.0f + back_crest + back_height * slope_run;
        post_x = half_width + 4.0f;
        side_x = post_x + 4.0f + side_crest + side_height * slope_run;
    }
};

// 1 on the crest, easing to 0 at the foot of a slope of length `run`.
float bank(float distance, float crest_half, float run) {
    if (distance <= crest_half) return 1.0f;
    return glm::smoothstep(0.0f, 1.0f, 1.0f - (distance - crest_half) / run);
}

float back_berm(const Layout& l, float x, float z) {
    const float along = bank(std::abs(x), l.side_x + 6.0f, 12.0f);
    return l.back_height * bank(std::abs(z - l.back_z), back_crest, l.back_height * slope_run) * along;
}

float side_berm(const Layout& l, float x, float z) {
    const float along = bank(std::max(0.0f, -5.0f - z), 0.0f, 12.0f) * bank(std::max(0.0f, z - l.back_z), 0.0f, 10.0f);
    return l.side_height * bank(std::abs(std::abs(x) - l.side_x), side_crest, l.side_height * slope_run) * along;
}

// Flat inside the range; beyond the berms the land rolls a little.
float terrain_height(const Layout& l, float x, float z) {
    const float berms = std::max(back_berm(l, x, z), side_berm(l, x, z));
    const bool outside = std::abs(x) > l.side_x + 4.0f || z > l.back_z + 4.0f || z < -12.0f;
    const float rolling = outside ? 0.9f * noise(x * 0.035f, z * 0.035f, 7u) : 0.0f;
    return berms + rolling;
}

Vec4 terrain_colour(const Layout& l, float x, float z, float slope) {
    const float patches = 0.6f * noise(x * 0.07f, z * 0.07f, 1u) + 0.4f * noise(x * 0.3f, z * 0.3f, 2u);
    Vec4 c = glm::mix(grass_dark, grass_light, patches);
    const bool inside = std::abs(x) < l.side_x - 5.0f && z > -6.0f && z < l.back_z - l.back_height * slope_run;
    if (inside) c = shade(c, static_cast<int>(std::floor(z / 6.0f)) % 2 == 0 ? 1.06f : 0.94f);  // mowing bands
    // Bare earth on steep ground, most of all on the bullet catcher's face behind the boards.
    const bool catcher = z < l.back_z && std::abs(x) < l.half_width + 6.0f && back_berm(l, x, z) > 0.4f;
    const float bare = std::clamp(slope * 1.2f, 0.0f, 1.0f) * (catcher ? 0.95f : 0.55f);
    const Vec4 soil = glm::mix(earth_dark, earth, noise(x * 0.4f, z * 0.4f, 3u));
    return glm::mix(c, soil, bare);
}

Object& add_art(World& world, Object& parent, const char* name, std::shared_ptr<Mesh> mesh) {
    Object& art = world.create(name, &parent);
    art.add<Renderer>().mesh = std::move(mesh);
    return art;
}

// A stretch of one axis where the ground bends, and the cell it needs there.
struct Detail {
    float from, to, cell;
};

// Grid lines from `from` to `to`, `coarse` apart but as fine as a stretch of detail asks
// wherever a cell would reach into it; cells of at least 1/`most` of the length, so about
// `most` of them at the very most.
std::vector<float> grid_lines(float from, float to, float coarse, std::initializer_list<Detail> details, int most) {
    const float least = (to - from) / static_cast<float>(most);
    std::vector<float> lines{from};
    for (float at = from; at < to;) {
        float step = coarse;
        for (const Detail& d : details) {
            if (at < d.to && at + step > d.from) step = std::min(step, d.cell);
        }
        at = std::min(to, at + std::max(step, least));
        lines.push_back(at);
    }
    return lines;
}

// Cells of a few metres where the berms rise and the mowing bands run, large ones on the flat
// field around: the shape and the colours of the fine grid at a fraction of its triangles.
void ground(MeshBuilder& b, const Layout& l) {
    const float left = -(l.side_x + 40.0f);
    const float front = -30.0f;
    const float back = l.back_z + 45.0f;
    const int most = static_cast<int>(max_ground_cells);
    const float side_reach = side_crest + l.side_height * slope_run;
    const float back_reach = back_crest + l.back_height * slope_run;
    const float inner = std::max(0.0f, l.side_x - side_reach);
    const std::vector<float> xs = grid_lines(
        left, -left, 12.0f,
        {{-(l.side_x + 18.0f), -(l.side_x + side_reach), 4.0f},
         {-(l.side_x + side_reach), -inner, ground_cell},
         {-inner, inner, 6.0f},
         {inner, l.side_x + side_reach, ground_cell},
         {l.side_x + side_reach, l.side_x + 18.0f, 4.0f}},
        most);
    const std::vector<float> zs = grid_lines(front, back, 12.0f,
                                             {{-17.0f, -5.0f, 4.0f},
                                              {-5.0f, l.back_z - back_reach, 3.0f},
                                              {l.back_z - back_reach, l.back_z + back_reach, ground_cell},
                                              {l.back_z + back_reach, l.back_z + back_reach + 10.0f, 4.0f}},
                                             most);
    const auto x_of = [&](int c) { return xs[static_cast<std::size_t>(c)]; };
    const auto z_of = [&](int r) { return zs[static_cast<std::size_t>(r)]; };
    b.grid(xs, zs, 0.0f, [&](int c, int r) { return terrain_height(l, x_of(c), z_of(r)); },
           [&](int c, int r) {
               const float x = x_of(c), z = z_of(r);
               const float dx = terrain_height(l, x + 0.5f, z) - terrain_height(l, x - 0.5f, z);
               const float dz = terrain_height(l, x, z + 0.5f) - terrain_height(l, x, z - 0.5f);
               return terrain_colour(l, x, z, std::sqrt(dx * dx + dz * dz));
           });
}

// A fir (stacked cones) or a broadleaf (a round crown) standing on the ground at `foot`. Seen
// from the firing point the trees are far and small, so a few sides to a cone are enough; the
// trunk is a thin cone whose tip hides in the crown.
void add_tree(MeshBuilder& b, const Vec3& foot, float height, float pick) {
    const Vec4 leaves = glm::mix(Vec4(0.10f, 0.22f, 0.09f, 1.0f), Vec4(0.20f, 0.33f, 0.12f, 1.0f), pick);
    b.cone(foot - Vec3(0.0f, 0.3f, 0.0f), foot + Vec3(0.0f, height * 0.5f, 0.0f), 0.06f * height * 0.4f, 0.0f, 5, bark);
    if (pick < 0.6f) {
        for (int tier = 0; tier < 3; ++tier) {
            const float base = height * (0.22f + 0.22f * static_cast<float>(tier));
            const float top = base + height * (0.5f - 0.08f * static_cast<float>(tier));
            const float radius = height * (0.26f - 0.06f * static_cast<float>(tier));
            b.cone(foot + Vec3(0.0f, base, 0.0f), foot + Vec3(0.0f, std::min(top, height), 0.0f), radius, 0.0f, 7,
                   shade(leaves, 1.0f - 0.06f * static_cast<float>(tier)));
        }
    } else {
        const float radius = height * 0.3f;
        b.sphere(foot + Vec3(0.0f, height - radius, 0.0f), Vec3(radius, radius * 0.9f, radius), 4, 8, shade(leaves, 1.1f));
    }
}

void trees(MeshBuilder& b, const Layout& l) {
    std::uint32_t n = 0;
    auto plant = [&](float x, float z) {
        ++n;
        const float jx = (lattice(static_cast<int>(n), 1, 11u) - 0.5f) * 5.0f;
        const float jz = (lattice(static_cast<int>(n), 2, 11u) - 0.5f) * 5.0f;
        const float height = 8.0f + 7.0f * lattice(static_cast<int>(n), 3, 11u);
        const Vec3 foot{x + jx, 0.0f, z + jz};
        add_tree(b, Vec3(foot.x, terrain_height(l, foot.x, foot.z), foot.z), height, lattice(static_cast<int>(n), 4, 11u));
    };
    const float behind = l.back_z + l.back_height * slope_run + 6.0f;
    const float row_half = l.side_x + 30.0f;
    const float across = std::max(7.0f, 2.0f * row_half / max_trees_per_row);
    for (float x = -row_half; x <= row_half; x += across) {
        plant(x, behind);
        plant(x + across * 0.5f, behind + 9.0f);
    }
    const float along = std::max(8.0f, behind / max_trees_per_row);
    for (float side : {-1.0f, 1.0f}) {
        for (float z = 0.0f; z < behind; z += along) plant(side * (l.side_x + l.side_height * slope_run + 6.0f), z);
    }
}

// Lane posts along both sides of the range and a distance marker every 25 m.
void markers(MeshBuilder& b, const Layout& l) {
    const float posts_end = l.back_z - l.back_height;
    const float post_step = std::max(lane_post_spacing, posts_end / max_lane_posts);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * l.post_x;
        for (float z = post_step; z < posts_end; z += post_step) {
            b.box(Vec3(x, 0.5f, z), Vec3(0.1f, 1.0f, 0.1f), post_white);
            b.box(Vec3(x, 1.04f, z), Vec3(0.13f, 0.1f, 0.13f), post_red);
        }
        int index = 0;
        for (float z = marker_spacing; z <= l.far + 5.0f && index < max_distance_markers; z += marker_spacing, ++index) {
            const float mx = x + side * 1.2f;
            b.box(Vec3(mx, 0.9f, z), Vec3(0.1f, 1.8f, 0.1f), post_white);
            b.box(Vec3(mx, 1.6f, z - 0.07f), Vec3(0.8f, 0.55f, 0.04f), plate_colours[index % std::size(plate_colours)]);
            // One bar per 25 m on the face towards the shooter.
            const int bars = std::min(index + 1, 8);
            for (int bar = 0; bar < bars; ++bar) {
                const float offset = (static_cast<float>(bar) - 0.5f * static_cast<float>(bars - 1)) * 0.09f;
                b.box(Vec3(mx + offset, 1.6f, z - 0.095f), Vec3(0.045f, 0.4f, 0.01f), bar_black);
            }
        }
    }
}

void add_bench(MeshBuilder& b, const Vec3& at) {
    b.box(at + Vec3(0.0f, 0.78f, 0.0f), Vec3(1.2f, 0.06f, 0.7f), wood);
    b.box(at + Vec3(0.0f, 0.45f, -0.55f), Vec3(0.9f, 0.05f, 0.3f), wood);  // seat
    for (float sx : {-0.52f, 0.52f}) {
        for (float sz : {-0.28f, 0.28f}) b.box(at + Vec3(sx, 0.375f, sz), Vec3(0.07f, 0.75f, 0.07f), wood_dark);
    }
    b.sphere(at + Vec3(0.0f, 0.86f, 0.2f), Vec3(0.18f, 0.06f, 0.1f), 4, 10, Vec4(0.55f, 0.48f, 0.33f, 1.0f));  // rest bag
}

// The firing point: a concrete pad with the painted firing line, the shooter's mat, benches
// and lane dividers.
void firing_point(MeshBuilder& b) {
    b.box(Vec3(0.0f, 0.05f, 0.5f), Vec3(14.0f, 0.1f, 5.0f), concrete);
    b.box(Vec3(0.0f, 0.102f, 2.3f), Vec3(14.0f, 0.006f, 0.1f), paint_yellow);
    b.box(Vec3(0.0f, 0.11f, -0.2f), Vec3(0.9f, 0.02f, 1.9f), mat_green);
    for (float x : {-5.0f, 1.5f, 5.0f}) add_bench(b, Vec3(x, 0.1f, 1.3f));
    for (float x : {-6.8f, -2.5f, 2.5f, 6.8f}) {
        b.box(Vec3(x, 0.7f, 2.3f), Vec3(0.08f, 1.2f, 0.08f), post_white);
        b.box(Vec3(x, 1.33f, 2.3f), Vec3(0.1f, 0.08f, 0.1f), post_red);
    }
}

void sandbags(MeshBuilder& b, const Vec3& size) {
    const int rows = pieces(size.y, 0.2f, max_bag_rows);
    const int per_row = pieces(size.x, 0.5f, max_bags_per_row);
    const float bag_h = size.y / static_cast<float>(rows);
    const float bag_l = size.x / static_cast<float>(per_row);
    for (int r = 0; r < rows; ++r) {
        // Every other row is set half a bag over, with half bags at the ends.
        const bool offset = r % 2 == 1 && per_row > 1;
        const float y = -size.y * 0.5f + bag_h * (static_cast<float>(r) + 0.5f);
        for (int i = 0; i <= per_row; ++i) {
            float lo = -size.x * 0.5f + bag_l * (static_cast<float>(i) - (offset ? 0.5f : 0.0f));
            float hi = lo + bag_l;
            lo = std::max(lo, -size.x * 0.5f);
            hi = std::min(hi, size.x * 0.5f);
            if (hi - lo < bag_l * 0.25f) continue;
            const float tone = 0.9f + 0.2f * lattice(r, i, 5u);
            b.sphere(Vec3((lo + hi) * 0.5f, y, 0.0f), Vec3((hi - lo) * 0.53f, bag_h * 0.58f, size.z * 0.5f), 4, 8,
                     shade(Vec4(0.60f, 0.53f, 0.37f, 1.0f), tone));
        }
    }
}

void crate(MeshBuilder& b, const Vec3& size) {
    const float t = std::min({size.x, size.y, size.z}) * 0.08f;
    b.box(Vec3(0.0f), size - Vec3(t), wood);
    const Vec3 h = size * 0.5f - Vec3(t * 0.5f);
    // The twelve edge battens.
    for (float a : {-1.0f, 1.0f}) {
        for (float c : {-1.0f, 1.0f}) {
            b.box(Vec3(0.0f, a * h.y, c * h.z), Vec3(size.x, t, t), wood_dark);
            b.box(Vec3(a * h.x, 0.0f, c * h.z), Vec3(t, size.y, t), wood_dark);
            b.box(Vec3(a * h.x, c * h.y, 0.0f), Vec3(t, t, size.z), wood_dark);
        }
    }
}

void concrete_block(MeshBuilder& b, const Vec3& size) {
    const float cap = std::min(0.08f, size.y * 0.1f);
    b.box(Vec3(0.0f, -cap * 0.5f, 0.0f), Vec3(size.x, size.y - cap, size.z), Vec4(0.60f, 0.59f, 0.56f, 1.0f));
    b.box(Vec3(0.0f, size.y * 0.5f - cap * 0.5f, 0.0f), Vec3(size.x, cap, size.z), Vec4(0.45f, 0.45f, 0.43f, 1.0f));
}

void far_ground(MeshBuilder& b) {
    constexpr int cells = 8;
    constexpr float cell = 250.0f;
    // A little below the level's own ground, which covers it near the range.
    b.grid(Vec3(-0.5f * cells * cell, -0.15f, -0.5f * cells * cell), cell, cells, cells, [](int, int) { return 0.0f; },
           [](int c, int r) { return shade(glm::mix(grass_dark, grass_light, lattice(c, r, 9u)), 0.95f); });
}

// One hill of the ring around the range: where it stands and how big it is.
struct Hill {
    float angle, distance, half_width, height;
    Vec4 colour;
};

std::vector<Hill> ring_hills() {
    constexpr int count = 18;
    std::vector<Hill> hills;
    for (int i = 0; i < count; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + lattice(i, 0, 13u)) / count;
        const Vec4 colour = glm::mix(Vec4(0.26f, 0.36f, 0.24f, 1.0f), Vec4(0.38f, 0.46f, 0.36f, 1.0f), lattice(i, 4, 13u));
        hills.push_back({angle, 380.0f + 140.0f * lattice(i, 1, 13u), 150.0f + 90.0f * lattice(i, 2, 13u),
                         33.0f + 50.0f * lattice(i, 3, 13u), colour});
    }
    return hills;
}

// The ring of low hills on the horizon as one band seen from inside: around the range, a row
// of points at the foot, one on the slopes and one on the crest line, where the crest is the
// highest of the round hills that stand at that bearing. The far side of the hills never shows
// from the range, so it is not made.
void hills(MeshBuilder& b) {
    constexpr int around = 96;
    constexpr float depth = 110.0f;  // from the foot of a hill to its crest
    const std::vector<Hill> hills = ring_hills();
    struct Crest {
        float height = 0.0f, distance = 450.0f;
        Vec4 colour{0.30f, 0.40f, 0.28f, 1.0f};
    };
    std::vector<Crest> crest(around);
    for (int c = 0; c < around; ++c) {
        const float bearing = 2.0f * std::numbers::pi_v<float> * static_cast<float>(c) / around;
        for (const Hill& h : hills) {
            const float turn = std::remainder(bearing - h.angle, 2.0f * std::numbers::pi_v<float>);
            const float across = turn * h.distance / h.half_width;
            const float height = h.height * std::sqrt(std::max(0.0f, 1.0f - across * across));
            if (height > crest[static_cast<std::size_t>(c)].height) crest[static_cast<std::size_t>(c)] = {height, h.distance, h.colour};
        }
    }
    constexpr float shoulder = 0.75f;  // of the height, at half the way up the slope
    b.surface(around, 3, true,
              [&](int c, int r) {
                  const Crest& top = crest[static_cast<std::size_t>(c)];
                  const float bearing = 2.0f * std::numbers::pi_v<float> * static_cast<float>(c) / around;
                  const float rise = r == 0 ? 0.0f : r == 1 ? shoulder : 1.0f;
                  const float distance = top.distance - depth * (r == 0 ? 1.0f : r == 1 ? 0.5f : 0.0f);
                  return Vec3(std::sin(bearing) * distance, -2.0f + top.height * rise, std::cos(bearing) * distance);
              },
              [&](int c, int r) { return shade(crest[static_cast<std::size_t>(c)].colour, r == 2 ? 1.05f : 1.0f); });
}

}  // namespace

void add_range_art(World& world, Object& level_root, const LevelRecord& level) {
    const Layout layout(level);
    add_art(world, level_root, "range_ground", mesh_on_first_use([layout](MeshBuilder& b) { ground(b, layout); }));
    add_art(world, level_root, "range_trees", mesh_on_first_use([layout](MeshBuilder& b) { trees(b, layout); }));
    add_art(world, level_root, "range_markers", mesh_on_first_use([layout](MeshBuilder& b) { markers(b, layout); }));
    // The same in every level: made once and shared, as a mesh never changes.
    static const std::shared_ptr<Mesh> point_mesh = mesh_on_first_use(firing_point);
    Object& point = add_art(world, level_root, "firing_point", point_mesh);
    point.transform().set_local_position(Vec3(level.player_start_pos.x, 0.0f, level.player_start_pos.z));
}

std::shared_ptr<Mesh> blocker_mesh(const std::string& kind, const Vec3& size) {
    void (*recipe)(MeshBuilder&, const Vec3&) = kind == "wall"               ? sandbags
                                                : kind == "building_blocker" ? concrete_block
                                                                             : crate;
    return mesh_on_first_use([recipe, size](MeshBuilder& b) { recipe(b, size); });
}

void add_range_backdrop(World& world, Object& environment) {
    static const std::shared_ptr<Mesh> ground_mesh = mesh_on_first_use(far_ground);
    static const std::shared_ptr<Mesh> hills_mesh = mesh_on_first_use(hills);
    add_art(world, environment, "far_ground", ground_mesh);
    add_art(world, environment, "far_hills", hills_mesh);
}

}  // namespace bc
