/*
 * Writes the price on the label at the first enable only; later price changes do not show.
 */
#include "menus/purchase_meta.h"

#include <string>

namespace bc {

void purchase_meta::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    if (Text* label = text_label.get()) label->text = std::to_string(price);
}

}  // namespace bc
