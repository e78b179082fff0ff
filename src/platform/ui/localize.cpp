/*
 * Looks up a term's translation and writes it to the Text on the same object.
 */
#include "platform/ui/localize.h"

#include "platform/engine/world.h"
#include "platform/services/localization.h"
#include "platform/ui/text.h"

namespace bc {

void Localize::set_term(std::string term) {
    term_ = std::move(term);
    apply();
}

void Localize::on_enable() { apply(); }

void Localize::apply() {
    Text* label = object().get<Text>();
    if (!label || term_.empty()) return;
    std::string text = world().system<Localization>().text_of(term_);
    // An empty translation leaves the text the label already has.
    if (!text.empty()) label->text = std::move(text);
}

}  // namespace bc
