#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/engine/system.h"

namespace bc {

class World;

// The localization package: translated terms and the current language. A label's term is set
// through its Localize component; the term's text in the current language replaces the label's
// text, and a term with no text in that language keeps the label as it is. Texts of the
// right-to-left languages are shaped for drawing.
class Localization : public System {
public:
    explicit Localization(World&) {}

    // term -> language number -> text
    std::map<std::string, std::map<int, std::string>> terms;
    std::set<int> right_to_left_languages;
    int language = 1;

    // The term's text in the current language, ready to draw; empty when there is none.
    std::string text_of(const std::string& term) const;
};

}  // namespace bc
