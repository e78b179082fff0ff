#pragma once

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

// What one buy button of the shop sells: how many items, for how many coins.
class purchase_meta : public Behaviour {
    BC_BEHAVIOUR(purchase_meta, Behaviour)

public:
    Ref<Text> text_label;
    int number_of_items = 0;
    int price = 0;

    void on_enable() override;

private:
    bool enabled_once_ = false;
};
BC_MESSAGES(purchase_meta)

}  // namespace bc
