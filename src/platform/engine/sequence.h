#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace bc {

class World;
class Behaviour;

// Shared state of one running timed sequence: the coroutine frame waiting now, and whether
// the sequence was stopped. Waits hold it so a stopped sequence is never resumed.
struct SequenceControl : std::enable_shared_from_this<SequenceControl> {
    World* world = nullptr;
    Behaviour* owner = nullptr;
    std::coroutine_handle<> top;
    std::coroutine_handle<> current;
    bool running = false;
    bool stopped = false;
    bool done = false;
    // Destroys the coroutine frames; never called while the sequence is running.
    void destroy_frames();
    ~SequenceControl() { destroy_frames(); }
};

// A timed sequence: a move-only coroutine handle. Started by Behaviour::start_sequence, which
// takes ownership; a sequence can also co_await another Task to run it to its end.
class Task {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(handle_type h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceControl* control = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Task get_return_object() { return Task(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Task() = default;
    explicit Task(handle_type h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // Awaiting a Task runs it as part of the awaiting sequence.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(handle_type parent) noexcept;
    void await_resume() const;

    handle_type release() { return std::exchange(handle_, {}); }

private:
    handle_type handle_;
};

namespace detail {
void wait_game_seconds(SequenceControl& c, std::coroutine_handle<> h, float seconds);
void wait_real_seconds(SequenceControl& c, std::coroutine_handle<> h, float seconds);
void wait_next_frame(SequenceControl& c, std::coroutine_handle<> h);
void wait_condition(SequenceControl& c, std::coroutine_handle<> h, std::function<bool()> condition);
}  // namespace detail

// co_await next_frame(): resumes after update of the next frame.
struct next_frame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::handle_type h) const { detail::wait_next_frame(*h.promise().control, h); }
    void await_resume() const noexcept {}
};

// co_await wait_seconds(s): waits s seconds of game time; frozen while the time scale is 0.
struct wait_seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::handle_type h) const { detail::wait_game_seconds(*h.promise().control, h, seconds); }
    void await_resume() const noexcept {}
};

// co_await wait_real_seconds(s): waits s seconds of real time, whatever the time scale.
struct wait_real_seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::handle_type h) const { detail::wait_real_seconds(*h.promise().control, h, seconds); }
    void await_resume() const noexcept {}
};

// co_await wait_until(f): resumes after update of the first frame in which f() is true.
struct wait_until {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::handle_type h) const { detail::wait_condition(*h.promise().control, h, condition); }
    void await_resume() const noexcept {}
};

}  // namespace bc
