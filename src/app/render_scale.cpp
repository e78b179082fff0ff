#include "app/render_scale.h"

#include <algorithm>
#include <cmath>

namespace bc {

namespace {

// The 80th percentile, nearest rank, of a window of frames: what a fifth of them take at least.
// A lower resolution helps frames that are slow for their pixels, which come many together;
// a lone long frame (a stall of the machine, a program the driver builds) it cannot help.
double slow_frames(std::vector<double> frames) {
    const std::size_t rank = (frames.size() * 80 + 99) / 100;
    const auto nth = frames.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(rank, 1) - 1);
    std::nth_element(frames.begin(), nth, frames.end());
    return *nth;
}

}  // namespace

RenderScale::RenderScale(Rule rule) : rule_(rule) {
    rule_.floor = std::clamp(rule_.floor, 0.1f, 1.0f);
    rule_.step = std::max(rule_.step, 0.01f);
    rule_.window = std::max<std::size_t>(rule_.window, 1);
}

void RenderScale::add(double busy_seconds) {
    if (skip_ > 0) {
        --skip_;
        return;
    }
    frames_.push_back(busy_seconds);
    if (frames_.size() < rule_.window) return;
    const double slow = slow_frames(frames_);
    frames_.clear();
    const float up = std::min(1.0f, scale_ + rule_.step);
    const double growth = (up / scale_) * (up / scale_);
    if (slow > rule_.budget * rule_.slow_share && scale_ > rule_.floor) {
        // The pixels' share of the cost goes with the square of the scale: aim for the scale at
        // which the slow frames would have room, on the steps' grid, one step down at least.
        const double aim = scale_ * std::sqrt(rule_.budget * rule_.room_share / slow);
        const float on_grid = 1.0f - rule_.step * std::ceil(static_cast<float>((1.0 - aim) / rule_.step) - 1e-4f);
        change_to(std::max(rule_.floor, std::min(on_grid, scale_ - rule_.step)));
    } else if (up > scale_ && slow * growth < rule_.budget * rule_.room_share) {
        change_to(up);
    }
}

void RenderScale::restart() {
    frames_.clear();
    skip_ = rule_.settle;
}

void RenderScale::change_to(float scale) {
    scale_ = scale;
    skip_ = rule_.settle;
}

}  // namespace bc
