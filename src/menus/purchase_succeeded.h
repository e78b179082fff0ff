#pragma once

#include "platform/engine/world.h"
#include "platform/services/purchase_service.h"

namespace bc {

// Receives the coins of a purchase from the purchase service: adds them to "total_coins" and
// tells the scene the coins went up.
class purchase_succeeded : public Behaviour {
    BC_BEHAVIOUR(purchase_succeeded, Behaviour)

public:
    // Build index of the scene loaded last.
    int scene_no = 0;

    void set_coins_value(int value);
    // The same, with the purchase ledger's mark stored in the same durable write as the coins.
    void credit_coins(int value, const LedgerMark& mark);

    void awake() override;

private:
    void notify_coins_increased();
};
BC_MESSAGES(purchase_succeeded, BC_HANDLER(purchase_succeeded, set_coins_value))

}  // namespace bc
