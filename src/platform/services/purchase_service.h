#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/settings_store.h"

namespace bc {

// One thing the player can buy with real money: a pack of coins or the removal of ads.
struct PurchaseProduct {
    std::string id;     // the store's product identifier, also kept in the ledger
    std::string title;  // shown on the confirmation sheet
    std::string price;  // the price as the store shows it, "$0.99"
    int coins = 0;      // coins the product gives; 0 for the removal of ads
    bool removes_ads = false;
};

// The ledger's mark of a purchase credited: the receiver of a purchase writes it in the same
// durable transaction as what the purchase gives, so the two are stored together or not at all.
using LedgerMark = std::function<void(SettingsStore::Editor&)>;

// Where a confirmed purchase is handed over to the game.
class PurchaseDelivery {
public:
    virtual ~PurchaseDelivery() = default;
    virtual void deliver_coins(int coins, const LedgerMark& mark) = 0;
    virtual void deliver_remove_ads(const LedgerMark& mark) = 0;
};

// The in-app purchase service as the game reaches it. A request asks the player to confirm;
// only a confirmed purchase reaches the delivery, once.
class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    virtual const std::vector<PurchaseProduct>& products() const = 0;
    // Asks the player to confirm buying this product. False, with nothing asked, for a product
    // the service does not sell or while another purchase awaits its answer.
    virtual bool request(const std::string& product_id) = 0;
    // The product the confirmation sheet asks about, or null when nothing awaits an answer.
    virtual const PurchaseProduct* awaiting_answer() const = 0;
    // The player's answer on the sheet: buy or cancel.
    virtual void answer(bool buy) = 0;
    // Where confirmed purchases go from now on; purchases confirmed earlier and never credited
    // (the game was stopped between the two) are finished there at once, or refused when their
    // product is no longer sold.
    virtual void set_delivery(PurchaseDelivery* delivery) = 0;
};

}  // namespace bc
