#pragma once

#include <memory>
#include <string>

#include "platform/ui/picture.h"
#include "platform/ui/widget.h"

namespace bc {

// How much of a filled image is drawn: all of it, a part from the left edge, or a sector
// swept clockwise from the top.
enum class FillMethod { None, Horizontal, Radial360 };

// A picture tinted by its colour, or a plain rectangle of the colour without one. The front
// end looks a picture up by name when no picture is set.
class Image : public Widget {
    BC_BEHAVIOUR(Image, Widget)

public:
    std::string picture_name;
    std::shared_ptr<Picture> picture;
    FillMethod fill_method = FillMethod::None;

    float fill_amount() const { return fill_amount_; }
    // Kept within 0..1; a value that is not a number empties the image.
    void set_fill_amount(float amount);

private:
    float fill_amount_ = 1.0f;
};
BC_MESSAGES(Image)

}  // namespace bc
