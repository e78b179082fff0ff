/*
 * Limits the fill amount, testing NaN first because std::clamp would return it unchanged.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace bc {

void Image::set_fill_amount(float amount) { fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace bc
