#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/world.h"

namespace bc::test {

using Calls = std::vector<std::string>;

// Appends "name:hook" to a shared list for every hook it receives, so a test can compare the
// order of callbacks across behaviours with one expected list. The "ping" handler records
// messages the same way. fixed_update is recorded only when asked, since how many fixed steps
// a frame holds depends on the frame time.
class Recorder : public Behaviour {
    BC_BEHAVIOUR(Recorder, Behaviour)

public:
    Recorder(Calls& calls, std::string name, bool record_fixed = false)
        : calls_(calls), name_(std::move(name)), record_fixed_(record_fixed) {}

    const std::string& name() const { return name_; }

    void awake() override { record("awake"); }
    void on_enable() override { record("on_enable"); }
    void start() override { record("start"); }
    void fixed_update() override {
        if (record_fixed_) record("fixed_update");
    }
    void update() override { record("update"); }
    void late_update() override { record("late_update"); }
    void on_disable() override { record("on_disable"); }
    void on_destroy() override { record("on_destroy"); }

    void ping() { record("ping"); }

protected:
    void record(const std::string& what) { calls_.push_back(name_ + ":" + what); }

private:
    Calls& calls_;
    std::string name_;
    bool record_fixed_;
};

BC_MESSAGES(Recorder, BC_HANDLER(Recorder, ping))

// Records on_gui too, to show where it falls in the frame.
class GuiRecorder : public Recorder {
public:
    using Recorder::Recorder;
    void on_gui() override { record("on_gui"); }
};

// The calls of one hook only, in order.
inline Calls only(const Calls& calls, const std::string& hook) {
    Calls out;
    const std::string suffix = ":" + hook;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const std::string& c) {
        return c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
    return out;
}

}  // namespace bc::test
