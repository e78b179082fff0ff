#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace bc {

// Data that its generator makes the first time it is read, and keeps from then on. Content
// hands over the recipe, and only what needs the data (the window's caches, tools, tests) pays
// for it: a headless run never reads it. Copies share the data. Reading is safe from any thread;
// a generator that throws leaves the data unmade, to be tried again at the next read.
template <class T>
class Generated {
public:
    explicit Generated(T data) : state_(std::make_shared<State>()) {
        state_->data = std::move(data);
        state_->made.store(true, std::memory_order_release);
    }
    explicit Generated(std::function<T()> generate) : state_(std::make_shared<State>()) {
        state_->generate = std::move(generate);
    }

    const T& get() const {
        State& s = *state_;
        if (!s.made.load(std::memory_order_acquire)) {
            std::call_once(s.once, [&s] {
                s.data = s.generate();
                s.generate = nullptr;  // lets go of what the recipe held
                runs_.fetch_add(1, std::memory_order_relaxed);
                s.made.store(true, std::memory_order_release);
            });
        }
        return s.data;
    }
    bool made() const { return state_->made.load(std::memory_order_acquire); }

    // How many generators of this kind of data have run in the process.
    static std::uint64_t runs() { return runs_.load(std::memory_order_relaxed); }

private:
    struct State {
        std::once_flag once;
        std::function<T()> generate;
        T data{};
        std::atomic<bool> made{false};
    };

    std::shared_ptr<State> state_;
    inline static std::atomic<std::uint64_t> runs_{0};
};

}  // namespace bc
