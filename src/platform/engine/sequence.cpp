/*
 * Runs nested tasks as one sequence: awaiting a child hands control down to it, and its end hands
 * control back to the parent, with the shared control following the innermost frame.
 */
#include "platform/engine/sequence.h"

namespace bc {

void SequenceControl::destroy_frames() {
    if (!top) return;
    // Emptied before the destroy, so a nested call returns at once.
    auto frame = std::exchange(top, {});
    current = {};
    frame.destroy();
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(handle_type h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.control->current = p.continuation;
        return p.continuation;
    }
    // The outermost frame stays suspended here until it is destroyed.
    if (p.control) p.control->done = true;
    return std::noop_coroutine();
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

// The child needs the control too, as its own waits read it.
std::coroutine_handle<> Task::await_suspend(handle_type parent) noexcept {
    promise_type& child = handle_.promise();
    child.control = parent.promise().control;
    child.continuation = parent;
    child.control->current = handle_;
    return handle_;
}

void Task::await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

}  // namespace bc
