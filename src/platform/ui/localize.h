#pragma once

#include <string>

#include "platform/engine/behaviour.h"

namespace bc {

// A label's link to the localization package: its term, translated into the label's text
// whenever the term is set and whenever the label is enabled.
class Localize : public Behaviour {
    BC_BEHAVIOUR(Localize, Behaviour)

public:
    const std::string& term() const { return term_; }
    void set_term(std::string term);

    void on_enable() override;

private:
    void apply();

    std::string term_;
};
BC_MESSAGES(Localize)

}  // namespace bc
