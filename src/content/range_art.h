#pragma once

#include <memory>
#include <string>

#include "content/level_data.h"
#include "platform/media/mesh.h"

namespace bc {

class Object;
class World;

// The art of a shooting-range level, built in the level's own space around its firing
// position (the origin) and its boards: a grass field with earth berms behind the boards and
// along both sides, tree lines behind the berms, lane posts and distance markers (a post with a
// coloured plate every 25 m, carrying one bar per 25 m), and the firing point with its concrete
// pad, mat and bench. Everything is drawn only: nothing here has a collider, so shots behave
// as before. Deterministic: the same record always gives the same art.
void add_range_art(World& world, Object& level_root, const LevelRecord& level);

// The visible body of a blocker filling its collider box of full extents `size` centred on
// its origin: a sandbag wall for "wall", a concrete block for "building_blocker" and a
// wooden crate for anything else.
std::shared_ptr<Mesh> blocker_mesh(const std::string& kind, const Vec3& size);

// Far scenery of the shooting-range environment, around the world's origin: open ground out
// to the horizon and a ring of low hills.
void add_range_backdrop(World& world, Object& environment);

}  // namespace bc
