/*
 * Compares the text's address as well as the reading, so switching to another text writes it at
 * once.
 */
#include "core/clock_display.h"

namespace bc {

void ClockDisplay::show(Text& text, float seconds) {
    const ClockReading reading = clock_reading(seconds);
    if (&text == text_ && reading == shown_) return;
    text.text = clock_text(reading);
    text_ = &text;
    shown_ = reading;
}

}  // namespace bc
