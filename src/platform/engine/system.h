#pragma once

#include <cstddef>

namespace bc {

class World;

// An engine part that takes its turn in the frame (physics, animation, audio, input, UI).
// A world creates each system on first use and calls it in the order they were created.
class System {
public:
    virtual ~System() = default;
    virtual void begin_frame(World&) {}
    virtual void fixed_step(World&, float /*dt*/) {}
    virtual void before_late_update(World&) {}
    virtual void draw(World&) {}
    virtual void begin_gui(World&) {}
    virtual void end_gui(World&) {}
    virtual void scene_unloaded(World&) {}

    // The slot of system type T in every world's table of systems, handed out on first use.
    template <class T>
    static std::size_t slot() {
        static const std::size_t mine = next_slot();
        return mine;
    }

private:
    static std::size_t next_slot();
};

}  // namespace bc
