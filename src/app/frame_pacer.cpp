#include "app/frame_pacer.h"

#include <algorithm>

namespace bc {

namespace {

// The running estimates of the lateness and its spread move an eighth of the way to each new one.
constexpr int smoothing = 8;

}  // namespace

FramePacer::FramePacer(double rate) {
    if (rate > 0.0) period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::time_point FramePacer::due_time(Clock::time_point frame_start) const {
    return frame_start + period_;
}

FramePacer::Clock::time_point FramePacer::wake_time(Clock::time_point frame_start) const {
    if (!capped()) return frame_start;
    return due_time(frame_start) - std::min(late_ + 4 * spread_, max_lead);
}

void FramePacer::woke(Clock::time_point asked, Clock::time_point actual) {
    const Clock::duration late = std::clamp(actual - asked, Clock::duration::zero(), max_lead);
    const Clock::duration off = late > late_ ? late - late_ : late_ - late;
    late_ += (late - late_) / smoothing;
    spread_ += (off - spread_) / smoothing;
}

}  // namespace bc
