#include "platform/media/background_warmup.h"

#include <utility>

namespace bc {

BackgroundWarmup::~BackgroundWarmup() { finish(); }

void BackgroundWarmup::add(std::function<void()> job) { queued_.push_back(std::move(job)); }

void BackgroundWarmup::start() {
    if (queued_.empty()) return;
    finish();
    worker_ = std::thread([jobs = std::exchange(queued_, {})] {
        for (const std::function<void()>& job : jobs) {
            // Data whose making fails stays unmade, and the read that needs it tries again
            // and tells of the failure where it can.
            try {
                job();
            } catch (...) {
            }
        }
    });
}

void BackgroundWarmup::finish() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace bc
