#include "platform/front/uncovered_area.h"

namespace bc::front {

namespace {

// Trims `open` by one opaque rectangle where it spans `open` across; true when it did.
bool trim(PixelRect& open, const PixelRect& cover) {
    const bool spans_height = cover.y <= open.y && cover.top() >= open.top();
    const bool spans_width = cover.x <= open.x && cover.right() >= open.right();
    int left = open.x, right = open.right(), bottom = open.y, top = open.top();
    if (spans_height && cover.x <= left && cover.right() > left) left = cover.right();
    if (spans_height && cover.right() >= right && cover.x < right) right = cover.x;
    if (spans_width && cover.y <= bottom && cover.top() > bottom) bottom = cover.top();
    if (spans_width && cover.top() >= top && cover.y < top) top = cover.y;
    const PixelRect trimmed{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
    if (trimmed == open) return false;
    open = trimmed;
    return true;
}

}  // namespace

PixelRect uncovered_area(const PixelRect& screen, const std::vector<PixelRect>& opaque) {
    PixelRect open = screen;
    // Each pass trims by every rectangle; a trim can let another rectangle span what is left.
    for (bool trimmed = true; trimmed && !open.empty();) {
        trimmed = false;
        for (const PixelRect& cover : opaque) {
            if (!cover.empty() && trim(open, cover)) trimmed = true;
            if (open.empty()) break;
        }
    }
    return open.empty() ? PixelRect{} : open;
}

}  // namespace bc::front
