#include "platform/front/particle_fade.h"

#include <algorithm>

namespace bc::front {

float particle_screen_fade(float half_size, float depth, float focal) {
    if (!(depth > 0.0f)) return 0.0f;
    // The quad's height as a share of the view's height.
    const float share = half_size * focal / depth;
    return std::clamp(2.0f * (1.0f - share), 0.0f, 1.0f);
}

}  // namespace bc::front
