#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/purchase_service.h"

namespace bc {

class Log;

// The game's own purchase service: the player confirms each purchase on a sheet (or, with no
// window, a fixed answer stands in for the player), and a ledger in the settings store records
// every confirmed purchase so that it is credited exactly once, across a crash too.
//
// Ledger: "purchase_ledger_next" is the number of the next purchase; "purchase_ledger_<n>" is
// "confirmed <product>" from the confirmation until the credit, then "credited <product>", or
// "refused <product>" when a restart found its product no longer sold.
class LocalPurchaseService : public PurchaseService {
public:
    // How requests are answered: by the player on the sheet, or at once by a fixed answer.
    enum class Answer { ask, approve, decline };

    LocalPurchaseService(SettingsStore& store, Log& log, std::vector<PurchaseProduct> products, Answer answer);

    const std::vector<PurchaseProduct>& products() const override { return products_; }
    bool request(const std::string& product_id) override;
    const PurchaseProduct* awaiting_answer() const override;
    void answer(bool buy) override;
    void set_delivery(PurchaseDelivery* delivery) override;

    const PurchaseProduct* find(const std::string& product_id) const;

private:
    struct Entry {
        int number;
        std::string state;
        std::string product;
    };

    std::vector<Entry> ledger() const;
    // Records the purchase as confirmed; its number, or nothing when the store did not take it.
    std::optional<int> confirm(const PurchaseProduct& product);
    void credit(int number, const PurchaseProduct& product);
    void finish_pending();

    SettingsStore& store_;
    Log& log_;
    std::vector<PurchaseProduct> products_;
    Answer policy_;
    std::optional<std::size_t> awaiting_;
    PurchaseDelivery* delivery_ = nullptr;
};

}  // namespace bc
