#pragma once

#include <string>

namespace bc {

enum class WrapMode { Once, Loop };

// A named stretch of animation that content adds to an Animation; the front end poses the
// mesh from the clip's name and time.
struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds at speed 1
    WrapMode wrap = WrapMode::Once;
};

}  // namespace bc
