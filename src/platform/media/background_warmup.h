#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "platform/engine/system.h"

namespace bc {

class World;

// Makes generated data ahead of need on a thread of its own: content queues what a coming
// scene will read (a piece of music, pictures), and the window starts the queue while the
// current scene idles, so the frame that switches scenes finds the data made. Only a window
// starts it, so a headless run still never makes what it never reads. A read of data still
// being made waits for it, as it would have made it itself. The jobs may touch nothing but
// data safe to read from any thread (Generated).
class BackgroundWarmup : public System {
public:
    explicit BackgroundWarmup(World&) {}
    ~BackgroundWarmup() override;
    BackgroundWarmup(const BackgroundWarmup&) = delete;
    BackgroundWarmup& operator=(const BackgroundWarmup&) = delete;

    void add(std::function<void()> job);
    // Runs the jobs queued since the last start, in order, on a new thread, once the jobs
    // before them are done.
    void start();
    // Waits for every started job.
    void finish();

private:
    std::vector<std::function<void()>> queued_;
    std::thread worker_;
};

}  // namespace bc
