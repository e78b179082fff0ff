#include "platform/front/particle_fade.h"

#include <gtest/gtest.h>

namespace bc::front {
namespace {

TEST(ParticleFadeTest, ThinsOutParticlesThatWouldCoverTheView) {
    // A view of 90 degrees (focal 1) and a particle 1 m across.
    struct Case {
        const char* what;
        float depth;
        float fade;
    };
    const Case cases[] = {
        {"far off", 20.0f, 1.0f},
        {"half as tall as the view", 1.0f, 1.0f},
        {"three quarters as tall", 2.0f / 3.0f, 0.5f},
        {"as tall as the view", 0.5f, 0.0f},
        {"twice as tall", 0.25f, 0.0f},
        {"at the eye", 0.0f, 0.0f},
        {"behind the eye", -3.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(particle_screen_fade(0.5f, c.depth, 1.0f), c.fade, 1e-5f) << c.what;
    // Through a scope of a tenth of the view the same particle covers it ten times as far off.
    EXPECT_NEAR(particle_screen_fade(0.5f, 5.0f, 10.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(particle_screen_fade(0.5f, 10.0f, 10.0f), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace bc::front
