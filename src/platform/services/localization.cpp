/*
 * Looks a term up by name and then by the current language; a gap at either step gives an empty
 * text rather than an error.
 */
#include "platform/services/localization.h"

#include "platform/services/right_to_left.h"

namespace bc {

std::string Localization::text_of(const std::string& term) const {
    const auto found = terms.find(term);
    if (found == terms.end()) return {};
    const auto text = found->second.find(language);
    if (text == found->second.end()) return {};
    return right_to_left_languages.count(language) ? shape_right_to_left(text->second) : text->second;
}

}  // namespace bc
