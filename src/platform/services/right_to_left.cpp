/*
 * Turns one UTF-8 line into drawing order through FriBidi: decoded code points and parallel
 * per-character arrays pass from call to call, and the shaped, reordered result is encoded again,
 * or the input returned if a bidi step fails.
 */
#include "platform/services/right_to_left.h"

#include <fribidi.h>

#include <vector>

namespace bc {

std::string shape_right_to_left(std::string_view logical_utf8) {
    if (logical_utf8.empty()) return {};
    // Each code point takes at least one byte, so the byte count is enough room: two Arabic
    // letters are 4 bytes and fill 2 of 5 slots.
    std::vector<FriBidiChar> text(logical_utf8.size() + 1);
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, logical_utf8.data(), static_cast<FriBidiStrIndex>(logical_utf8.size()), text.data());
    const auto n = static_cast<std::size_t>(length);

    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiJoiningType> joining(n);
    std::vector<FriBidiLevel> levels(n);
    fribidi_get_bidi_types(text.data(), length, types.data());
    fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
    fribidi_get_joining_types(text.data(), length, joining.data());
    // Starting neutral lets the first strong letter decide; the call below writes the resolved
    // direction back for the reordering.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0) {
        return std::string(logical_utf8);
    }
    // Joining and shaping work on the logical order; only then is the line turned around.
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    fribidi_shape(flags, levels.data(), length, joining.data(), text.data());
    if (fribidi_reorder_line(flags, types.data(), length, 0, direction, levels.data(), text.data(), nullptr) == 0) {
        return std::string(logical_utf8);
    }

    // A ligature leaves a fill mark in place of its second letter; it is dropped.
    std::vector<FriBidiChar> shown;
    shown.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] != FRIBIDI_CHAR_FILL) shown.push_back(text[i]);
    }
    // UTF-8 takes at most 4 bytes per code point, plus the encoder's closing zero: n = 3 gives 13.
    std::vector<char> out(n * 4 + 1);
    const FriBidiStrIndex bytes = fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, shown.data(),
                                                             static_cast<FriBidiStrIndex>(shown.size()), out.data());
    return std::string(out.data(), static_cast<std::size_t>(bytes));
}

}  // namespace bc
