#pragma once

namespace bc {

class Object;
class World;

// The island seen from the sea under an evening sky, behind the start-up and menu screens: a 3D
// view fills the whole window at any shape, so no bars show beside the interface. Returns the
// camera's object, tagged "MainCamera".
Object& add_island_backdrop(World& world);

// A clear layer over the whole design space pinned to the window's right edge (anchor x = 1):
// what it holds keeps to that edge on a window wider than the design space.
Object& add_right_edge_layer(World& world);

}  // namespace bc
