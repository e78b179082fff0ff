#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/services/purchase_service.h"

namespace bc {

// The purchase service's side of the catalogue object tagged "ads_obj": takes the coin-pack and
// remove-ads requests, draws the service's confirmation sheet over any scene, and hands each
// confirmed purchase to purchase_succeeded (coins) or the ad mediation (removal of ads).
class in_app_purchases : public Behaviour, public PurchaseDelivery {
    BC_BEHAVIOUR(in_app_purchases, Behaviour)

public:
    // Where results are reported: the coin-pack panel of the last request.
    ObjectRef callback_gameobject;

    void get_callback_gameobject(Object* panel);
    void buy_cash_pack_1() { buy("coins_pack_1"); }
    void buy_cash_pack_2() { buy("coins_pack_2"); }
    void buy_cash_pack_3() { buy("coins_pack_3"); }
    void buy_cash_pack_4() { buy("coins_pack_4"); }
    void buy_cash_pack_5() { buy("coins_pack_5"); }
    void buy_cash_pack_6() { buy("coins_pack_6"); }
    void buy_remove_ads();
    // Answers with the coins and price of every pack, to the coin-pack panel of the callback.
    void get_values_of_coins();

    void deliver_coins(int coins, const LedgerMark& mark) override;
    void deliver_remove_ads(const LedgerMark& mark) override;

    void awake() override;
    void on_gui() override;
    void on_destroy() override;

private:
    PurchaseService* service() const;
    void buy(const std::string& product_id);
};
BC_MESSAGES(in_app_purchases, BC_HANDLER(in_app_purchases, get_callback_gameobject),
            BC_HANDLER(in_app_purchases, buy_cash_pack_1), BC_HANDLER(in_app_purchases, buy_cash_pack_2),
            BC_HANDLER(in_app_purchases, buy_cash_pack_3), BC_HANDLER(in_app_purchases, buy_cash_pack_4),
            BC_HANDLER(in_app_purchases, buy_cash_pack_5), BC_HANDLER(in_app_purchases, buy_cash_pack_6),
            BC_HANDLER(in_app_purchases, buy_remove_ads), BC_HANDLER(in_app_purchases, get_values_of_coins))

}  // namespace bc
