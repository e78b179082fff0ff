#include "app/frame_pacer.h"

#include <algorithm>

namespace bc {

namespace {

// The running estimate of the lateness moves an eighth of the way to each new one.
constexpr int smoothing = 8;

}  // namespace

FramePacer::FramePacer(double rate) {
    if (rate > 0.0) period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::time_point FramePacer::wake_time(Clock::time_point frame_start) const {
    return capped() ? frame_start + period_ - lead_ : frame_start;
}

void FramePacer::woke(Clock::time_point asked, Clock::time_point actual) {
    const Clock::duration late = std::clamp(actual - asked, Clock::duration::zero(), max_lead);
    lead_ += (late - lead_) / smoothing;
}

}  // namespace bc
