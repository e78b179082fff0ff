#pragma once

#include <algorithm>

#include "platform/engine/math.h"

namespace bc {

// A rectangle in the 1280x800 design space: x, y of the top-left corner, y down.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {w, h}; }
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so
    // two rectangles side by side never both hold a point.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Rect moved(Vec2 by) const { return {x + by.x, y + by.y, w, h}; }
    // The overlap of both; empty (zero size) when they do not meet.
    Rect intersection(const Rect& o) const {
        const float left = std::max(x, o.x);
        const float top = std::max(y, o.y);
        const float right = std::min(x + w, o.x + o.w);
        const float bottom = std::min(y + h, o.y + o.h);
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace bc
