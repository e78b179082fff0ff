#pragma once

#include <chrono>

namespace bc {

// Keeps a window from drawing faster than its display shows: a frame hands over to the next
// one when one period has passed since it started (its due time), and a frame that ran long
// hands over at once, with no burst of short frames to catch up. A sleep wakes late by a
// varying amount, so the thread sleeps until a little before the due time (by how late it
// usually wakes plus four times the usual spread of that) and waits out the rest awake: the
// frames keep the rate and hardly ever run past their period.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // Aiming early never goes past this, so one long stall cannot teach it to run fast.
    static constexpr Clock::duration max_lead = std::chrono::milliseconds(2);

    // `rate` frames a second; 0 or less lifts the cap.
    explicit FramePacer(double rate);

    bool capped() const { return period_ > Clock::duration::zero(); }
    Clock::duration period() const { return period_; }
    // When the frame after the one begun at `frame_start` should start; a time already past
    // means no wait.
    Clock::time_point due_time(Clock::time_point frame_start) const;
    // When the thread should wake from its sleep before that, at the latest.
    Clock::time_point wake_time(Clock::time_point frame_start) const;
    // Tells when a wake-up asked for `asked` really came.
    void woke(Clock::time_point asked, Clock::time_point actual);

private:
    Clock::duration period_{0};
    Clock::duration late_{0};    // how late a wake-up usually is
    Clock::duration spread_{0};  // how far a wake-up's lateness usually is from that
};

}  // namespace bc
