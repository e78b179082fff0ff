#pragma once

#include "core/time_controller.h"
#include "platform/ui/text.h"

namespace bc {

// Keeps a text showing a clock. The clocks are told the time every frame but show whole
// seconds, so the text is formatted again only when the reading it shows changes.
class ClockDisplay {
public:
    void show(Text& text, float seconds);

private:
    const Text* text_ = nullptr;  // the text the reading was last written to
    ClockReading shown_;
};

}  // namespace bc
