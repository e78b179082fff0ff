#pragma once

#include <algorithm>

namespace bc::front {

// A rectangle of framebuffer pixels, counted from the bottom-left corner as OpenGL counts them.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int right() const { return x + w; }
    int top() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace bc::front
