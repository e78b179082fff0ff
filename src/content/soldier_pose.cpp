/*
 * Turns hand-written key poses into the rotations and offsets of a soldier's parts. The tables
 * hold Euler degrees; the first clip lookup converts them all to quaternions, which sampling then
 * blends by time. On each late update the playing clips are sampled, averaged by weight and
 * written to the parts, and the muzzle flash is switched from the firing clip's state. Parts must
 * be registered through set_joint first, since body and rifle offsets are added to the rest
 * positions recorded there.
 */
#include "content/soldier_pose.h"

#include <algorithm>
#include <vector>

#include "content/soldier_art.h"
#include "platform/media/renderer.h"

namespace bc {

namespace {

// A key pose as written: every joint's Euler angles in degrees.
struct Pose {
    Vec3 body_offset{0.0f};
    Vec3 rifle_offset{0.0f};
    std::array<Vec3, soldier_pose::joint_count> angles{};
};

// The muzzle flash shows for this share of the firing clip, about 50 ms.
constexpr float flash_share = 0.09f;

// Within a table, keys run in rising order of `at`, from 0 to 1; sample() relies on that order to
// find its neighbours.
struct Key {
    float at;  // share of the clip's length
    Pose pose;
};

// A pose from its parts; angles in Euler degrees. A hanging arm or leg swings forward for a
// negative X angle and back for a positive one; the body pitches forward for a positive one.
Pose pose(Vec3 body, Vec3 head, Vec3 left_arm, Vec3 right_arm, Vec3 left_leg, Vec3 right_leg, Vec3 rifle,
          Vec3 body_offset = Vec3(0.0f), Vec3 rifle_offset = Vec3(0.0f)) {
    // The angles are indexed by Joint, so this list must keep the enum's order.
    return Pose{body_offset, rifle_offset, {body, head, left_arm, right_arm, left_leg, right_leg, rifle}};
}

// Rifle held low across the body while moving, in the body's space from where it is aimed.
const Vec3 low_ready_rifle{-0.02f, -0.22f, -0.08f};
// The key tables below read these two while being built, and globals here are initialised top to
// bottom, so they must stay above the tables.
const Vec3 low_ready_angles{32.0f, -18.0f, 0.0f};

// The firing stance. Without arguments it is the steady aim, which also opens the death clip so
// that the fall starts from it; the arguments add a recoil on top.
Pose aim(Vec3 body = Vec3(0.0f), Vec3 rifle = Vec3(0.0f), Vec3 body_offset = Vec3(0.0f), Vec3 rifle_offset = Vec3(0.0f)) {
    return pose(body, {4.0f, 8.0f, 0.0f}, {-84.0f, 0.0f, -28.0f}, {-78.0f, 0.0f, 8.0f}, {-6.0f, 0.0f, 0.0f},
                {8.0f, 0.0f, 0.0f}, rifle, body_offset, rifle_offset);
}

Pose stride(float leg, float bob) {
    return pose({6.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, {-48.0f + 0.2f * leg, 0.0f, -22.0f},
                {-26.0f - 0.15f * leg, 0.0f, 6.0f}, {-leg, 0.0f, 0.0f}, {leg, 0.0f, 0.0f}, low_ready_angles,
                {0.0f, bob, 0.0f}, low_ready_rifle);
}

// The last key repeats the first, so a looping play wraps without a jump. The body dips at full
// stride and rises as the legs pass.
const std::vector<Key> moving_keys{
    {0.0f, stride(28.0f, -0.035f)}, {0.25f, stride(0.0f, 0.0f)},   {0.5f, stride(-28.0f, -0.035f)},
    {0.75f, stride(0.0f, 0.0f)},    {1.0f, stride(28.0f, -0.035f)},
};

// The kick peaks at 0.08 and is gone by 0.4; the two equal keys after it hold the aim until the
// next shot.
const std::vector<Key> firing_keys{
    {0.0f, aim()},
    {0.08f, aim({-5.0f, 0.0f, 0.0f}, {-11.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.04f}, {0.0f, 0.02f, -0.07f})},
    {0.4f, aim()},
    {1.0f, aim()},
};

// Falls forward onto its face, dropping the rifle beside it.
const std::vector<Key> death_keys{
    {0.0f, aim()},
    {0.25f, pose({18.0f, 0.0f, 0.0f}, {25.0f, 10.0f, 0.0f}, {-120.0f, 0.0f, -20.0f}, {-60.0f, 0.0f, 15.0f},
                 {-25.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}, {60.0f, 30.0f, 30.0f}, {0.0f, -0.18f, 0.06f},
                 {0.1f, -0.3f, 0.1f})},
    {0.6f, pose({68.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {-160.0f, 0.0f, -30.0f}, {-40.0f, 0.0f, 30.0f},
                {-15.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {80.0f, 60.0f, 80.0f}, {0.0f, -0.55f, 0.32f},
                {0.3f, -0.2f, -0.1f})},
    {1.0f, pose({88.0f, 0.0f, 0.0f}, {-10.0f, 30.0f, 0.0f}, {-170.0f, 0.0f, -25.0f}, {-15.0f, 0.0f, 20.0f},
                {-4.0f, 0.0f, -6.0f}, {2.0f, 0.0f, 6.0f}, {90.0f, 80.0f, 90.0f}, {0.0f, -0.8f, 0.45f},
                {0.4f, -0.1f, -0.2f})},
};

// Thrown up and back by a blast, landing on its back with its arms flung wide.
const std::vector<Key> explosion_death_keys{
    {0.0f, stride(0.0f, 0.0f)},
    {0.2f, pose({-40.0f, 0.0f, 10.0f}, {-25.0f, 0.0f, 0.0f}, {-160.0f, 0.0f, -40.0f}, {-150.0f, 0.0f, 40.0f},
                {-35.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {-60.0f, 40.0f, 60.0f}, {0.0f, 0.9f, -1.4f},
                {0.1f, 0.2f, -0.1f})},
    {0.5f, pose({-80.0f, 0.0f, 20.0f}, {-15.0f, 0.0f, 0.0f}, {-150.0f, 0.0f, -60.0f}, {-140.0f, 0.0f, 60.0f},
                {-20.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {-90.0f, 80.0f, 90.0f}, {0.0f, 0.3f, -2.8f},
                {0.4f, 0.3f, 0.1f})},
    {0.75f, pose({-92.0f, 0.0f, 12.0f}, {10.0f, 20.0f, 0.0f}, {-120.0f, 0.0f, -80.0f}, {-120.0f, 0.0f, 80.0f},
                 {-12.0f, 0.0f, -8.0f}, {6.0f, 0.0f, 8.0f}, {-90.0f, 90.0f, 90.0f}, {0.0f, -0.8f, -3.4f},
                 {0.6f, 0.3f, 0.2f})},
    {1.0f, pose({-90.0f, 0.0f, 10.0f}, {15.0f, 25.0f, 0.0f}, {-110.0f, 0.0f, -80.0f}, {-115.0f, 0.0f, 80.0f},
                {-8.0f, 0.0f, -8.0f}, {4.0f, 0.0f, 8.0f}, {-90.0f, 90.0f, 90.0f}, {0.0f, -0.82f, -3.5f},
                {0.6f, 0.3f, 0.2f})},
};

// A crouch and a short jump, as when climbing over something.
const std::vector<Key> up_keys{
    {0.0f, stride(0.0f, 0.0f)},
    {0.3f, pose({22.0f, 0.0f, 0.0f}, {-15.0f, 0.0f, 0.0f}, {-60.0f, 0.0f, -22.0f}, {-40.0f, 0.0f, 6.0f},
                {-45.0f, 0.0f, 0.0f}, {-35.0f, 0.0f, 0.0f}, low_ready_angles, {0.0f, -0.28f, 0.05f},
                low_ready_rifle)},
    {0.6f, pose({4.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f}, {-80.0f, 0.0f, -22.0f}, {-60.0f, 0.0f, 6.0f},
                {-30.0f, 0.0f, 0.0f}, {-8.0f, 0.0f, 0.0f}, low_ready_angles, {0.0f, 0.38f, 0.2f}, low_ready_rifle)},
    {1.0f, stride(0.0f, 0.0f)},
};

// A key pose as the clips blend it: each joint's rotation ready-made.
struct Posed {
    Vec3 body_offset{0.0f};
    Vec3 rifle_offset{0.0f};
    std::array<Quat, soldier_pose::joint_count> rotations{};
};

struct PosedKey {
    float at;
    Posed pose;
};

Posed posed(const Pose& p) {
    Posed out{p.body_offset, p.rifle_offset, {}};
    for (std::size_t j = 0; j < out.rotations.size(); ++j) out.rotations[j] = math::euler(p.angles[j]);
    return out;
}

// The blend of two rotations along the shorter way, normalised by the transform.
Quat blend(const Quat& a, const Quat& b, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means b is
    // written on the far side, so its sign is flipped to avoid turning the long way round.
    const float side = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
    // The result is shorter than unit length between differing rotations: halfway between two that
    // are 90 degrees apart it is about 0.92. Poses handed out by clip_pose and current_pose can
    // carry such rotations.
    return a * (1.0f - t) + b * (side * t);
}

Posed mix(const Posed& a, const Posed& b, float t) {
    Posed out;
    out.body_offset = glm::mix(a.body_offset, b.body_offset, t);
    out.rifle_offset = glm::mix(a.rifle_offset, b.rifle_offset, t);
    for (std::size_t j = 0; j < out.rotations.size(); ++j) out.rotations[j] = blend(a.rotations[j], b.rotations[j], t);
    return out;
}

using Clip = std::vector<PosedKey>;

Clip posed(const std::vector<Key>& keys) {
    Clip out;
    for (const Key& k : keys) out.push_back({k.at, posed(k.pose)});
    return out;
}

// Needs at least one key. Times outside 0 to 1 hold the first or last pose.
Posed sample(const Clip& keys, float at) {
    at = std::clamp(at, 0.0f, 1.0f);
    // The first key strictly later than `at`; a time exactly on a key thus starts from that key
    // with a blend of 0.
    const auto next = std::find_if(keys.begin(), keys.end(), [at](const PosedKey& k) { return k.at > at; });
    if (next == keys.begin()) return keys.front().pose;
    if (next == keys.end()) return keys.back().pose;
    const PosedKey& before = *(next - 1);
    // The divisor is above zero, as next->at > at >= before.at. In the moving clip, 0.3 lies
    // between 0.25 and 0.5, giving 0.05 / 0.25 = 0.2 and a bob of -0.007.
    return mix(before.pose, next->pose, (at - before.at) / (next->at - before.at));
}

// The clips' key poses, turned into rotations once.
const Clip* clip_of(std::string_view name) {
    // Built together on the first call and kept for the rest of the run, so the returned pointers
    // stay valid.
    static const Clip moving = posed(moving_keys), firing = posed(firing_keys), death = posed(death_keys),
                      explosion_death = posed(explosion_death_keys), up = posed(up_keys);
    if (name == soldier_clip::moving) return &moving;
    if (name == soldier_clip::firing) return &firing;
    if (name == soldier_clip::death) return &death;
    if (name == soldier_clip::explosion_death) return &explosion_death;
    if (name == soldier_clip::up) return &up;
    return nullptr;
}

}  // namespace

// Pose here is the class's own, with quaternions, not the Euler one above. `out` is untouched when
// the name is unknown.
bool soldier_pose::clip_pose(std::string_view clip, float normalized_time, Pose& out) {
    const Clip* keys = clip_of(clip);
    if (!keys) return false;
    const Posed p = sample(*keys, normalized_time);
    out = {p.body_offset, p.rifle_offset, p.rotations};
    return true;
}

bool soldier_pose::current_pose(Pose& out) const {
    const Animation* anim = animation.get();
    if (!anim) return false;
    Posed sum;
    float total = 0.0f;
    for (const AnimationState& state : anim->states()) {
        if (!state.is_playing() || state.weight <= 0.0f) continue;
        const Clip* keys = clip_of(state.name());
        if (!keys) continue;
        const Posed p = sample(*keys, state.normalized_time());
        // A running weighted average: weights 1, 1 and 2 blend by 1/2 and then 2/4, leaving shares
        // of 1/4, 1/4 and 1/2. The first pose is taken whole, so weights need not add up to 1 and
        // a lone clip fading in at 0.3 still gives its full pose.
        sum = total == 0.0f ? p : mix(sum, p, state.weight / (total + state.weight));
        total += state.weight;
    }
    if (total <= 0.0f) return false;
    out = {sum.body_offset, sum.rifle_offset, sum.rotations};
    return true;
}

// Call it while the part stands at its rest place: a body or rifle already moved by a pose would
// have that offset recorded as rest.
void soldier_pose::set_joint(Joint joint, Object& part) {
    joints_[joint] = part.ref();
    rest_positions_[joint] = part.transform().local_position();
    // A newly set part has not received the last pose; forgetting it makes the next apply_pose
    // write even an equal one.
    applied_.reset();
}

void soldier_pose::late_update() {
    Pose p;
    if (current_pose(p)) apply_pose(p);
    // Runs even when no clip gives a pose, so the flash goes out once firing stops.
    show_flash();
}

void soldier_pose::apply_pose(const Pose& p) {
    // An empty applied_ equals no pose, so the first one is written in full.
    if (applied_ == p) return;
    applied_ = p;
    for (std::size_t j = 0; j < joints_.size(); ++j) {
        Object* o = joints_[j].get();
        if (!o) continue;
        o->transform().set_local_rotation(p.rotations[j]);
        // Added to the rest position rather than the current one, so offsets do not pile up from
        // frame to frame. Only body and rifle move; the other joints just turn.
        if (j == body) o->transform().set_local_position(rest_positions_[j] + p.body_offset);
        if (j == rifle) o->transform().set_local_position(rest_positions_[j] + p.rifle_offset);
    }
}

void soldier_pose::show_flash() {
    Renderer* art = flash_art_.get();
    // The renderer is looked up again only when the remembered one is gone or muzzle_flash now
    // names another object.
    if (!art || &art->object() != muzzle_flash.get()) {
        Object* flash = muzzle_flash.get();
        art = flash ? flash->get<Renderer>() : nullptr;
        if (!art) return;
        flash_art_ = art->ref<Renderer>();
    }
    const Animation* anim = animation.get();
    const AnimationState* firing = anim ? anim->state(soldier_clip::firing) : nullptr;
    // Written on every update, so a missing animation or firing state also hides the flash. The
    // weight test keeps it dark while firing is still blended in at half or less.
    art->visible = firing && firing->is_playing() && firing->weight > 0.5f && firing->normalized_time() < flash_share;
}

}  // namespace bc
