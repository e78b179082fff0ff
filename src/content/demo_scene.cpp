/*
 * Registers a scene with one object that does two things side by side: update turns it each frame,
 * while a coroutine begun in start counts seconds.
 */
#include "content/demo_scene.h"

#include <string>

#include "platform/engine/world.h"

namespace bc {

namespace {

class demo_spinner : public Behaviour {
    BC_BEHAVIOUR(demo_spinner, Behaviour)
public:
    void start() override { start_sequence(tick()); }
    // Scaled by the frame's time, so the turn is 90 degrees a second at any frame rate.
    void update() override { transform().rotate({0.0f, 90.0f * world().time().delta, 0.0f}); }

private:
    Task tick() {
        // The loop has no end; the wait hands control back each round.
        for (int second = 1;; ++second) {
            co_await wait_seconds{1.0f};
            world().log().write("demo: " + std::to_string(second) + " s");
        }
    }
};
BC_MESSAGES(demo_spinner)

}  // namespace

void register_demo_scene(World& world) {
    world.scenes().add("demo", 0, [](World& w) {
        Object& marker = w.create("marker");
        marker.add<demo_spinner>();
    });
}

}  // namespace bc
