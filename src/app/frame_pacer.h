#pragma once

#include <chrono>

namespace bc {

// Keeps a window from drawing faster than its display shows: a frame hands over to the next
// one no earlier than one period after it started, and a frame that ran long hands over at
// once, with no burst of short frames to catch up. It learns how late the thread usually wakes
// from its sleep and aims that much early, so the frames keep the rate on average.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // Aiming early never goes past this, so one long stall cannot teach it to run fast.
    static constexpr Clock::duration max_lead = std::chrono::milliseconds(2);

    // `rate` frames a second; 0 or less lifts the cap.
    explicit FramePacer(double rate);

    bool capped() const { return period_ > Clock::duration::zero(); }
    Clock::duration period() const { return period_; }
    // When the thread should wake to start the frame after the one begun at `frame_start`;
    // a time already past means no wait.
    Clock::time_point wake_time(Clock::time_point frame_start) const;
    // Tells when a wake-up asked for `asked` really came.
    void woke(Clock::time_point asked, Clock::time_point actual);

private:
    Clock::duration period_{0};
    Clock::duration lead_{0};
};

}  // namespace bc
