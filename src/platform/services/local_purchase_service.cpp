/*
 * Carries a purchase from request through answer to a confirmed ledger entry, then to a credit
 * made by the delivery. One request can wait at a time, held in awaiting_ as an index into the
 * product list. The ledger entry is written before anything is credited, so a purchase confirmed
 * while no delivery is set, or cut off before its credit, is picked up when set_delivery next gets
 * a delivery.
 */
#include "platform/services/local_purchase_service.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/log.h"

namespace bc {

namespace {

constexpr std::string_view next_key = "purchase_ledger_next";
constexpr std::string_view entry_prefix = "purchase_ledger_";
constexpr std::string_view confirmed = "confirmed";
constexpr std::string_view credited = "credited";
constexpr std::string_view refused = "refused";

std::string entry_key(int number) { return std::string(entry_prefix) + std::to_string(number); }

std::string entry_value(std::string_view state, const std::string& product) {
    return std::string(state) + " " + product;
}

// The number of a ledger key, or -1 for any other key.
int entry_number(const std::string& key) {
    if (key.rfind(entry_prefix, 0) != 0) return -1;
    const std::string digits = key.substr(entry_prefix.size());
    // "purchase_ledger_next" has the same prefix as the entries and is turned away here, since
    // "next" is not digits. At most nine digits fit an int, so stoi cannot overflow.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

}  // namespace

LocalPurchaseService::LocalPurchaseService(SettingsStore& store, Log& log, std::vector<PurchaseProduct> products,
                                           Answer answer)
    : store_(store), log_(log), products_(std::move(products)), policy_(answer) {}

const PurchaseProduct* LocalPurchaseService::find(const std::string& product_id) const {
    const auto it = std::find_if(products_.begin(), products_.end(),
                                 [&](const PurchaseProduct& p) { return p.id == product_id; });
    return it == products_.end() ? nullptr : &*it;
}

bool LocalPurchaseService::request(const std::string& product_id) {
    if (awaiting_) return false;
    const PurchaseProduct* product = find(product_id);
    if (!product) {
        log_.write("Purchase of unknown product " + product_id + " refused");
        return false;
    }
    awaiting_ = static_cast<std::size_t>(product - products_.data());
    log_.write("Purchase asked: " + product->id + " for " + product->price);
    // With a fixed answer the whole purchase runs inside this call, and awaiting_answer is null
    // again by the time it returns. The true result means the request was taken, not that the
    // product was bought.
    if (policy_ != Answer::ask) answer(policy_ == Answer::approve);
    return true;
}

const PurchaseProduct* LocalPurchaseService::awaiting_answer() const {
    return awaiting_ ? &products_[*awaiting_] : nullptr;
}

void LocalPurchaseService::answer(bool buy) {
    if (!awaiting_) return;
    const PurchaseProduct& product = products_[*awaiting_];
    // Cleared before the outcome is handled, so a cancelled or unrecorded purchase does not block
    // the next request. The product reference stays good because it points into products_, not
    // into awaiting_.
    awaiting_.reset();
    if (!buy) {
        log_.write("Purchase cancelled: " + product.id);
        return;
    }
    const std::optional<int> number = confirm(product);
    if (!number) {
        log_.write("Purchase of " + product.id + " not recorded, nothing charged: " + store_.write_problem());
        return;
    }
    log_.write("Purchase confirmed: " + product.id + " as purchase " + std::to_string(*number));
    // Without a delivery the entry stays "confirmed" for finish_pending.
    if (delivery_) credit(*number, product);
}

std::optional<int> LocalPurchaseService::confirm(const PurchaseProduct& product) {
    int number = 0;
    // The counter and the entry are changed in one update, so they go to the store together. With
    // no counter yet, the purchase gets number 1 and the counter becomes 2; a stored zero or
    // negative counter is also raised to 1.
    const bool stored = store_.update([&](SettingsStore::Editor& ledger) {
        number = std::max(1, ledger.get_int(next_key, 1));
        ledger.set_int(next_key, number + 1);
        ledger.set_string(entry_key(number), entry_value(confirmed, product.id));
    });
    if (stored) return number;
    // The confirmation never reached the file: it must not be credited later either.
    store_.update([&](SettingsStore::Editor& ledger) { ledger.set_string(entry_key(number), entry_value(refused, product.id)); });
    return std::nullopt;
}

void LocalPurchaseService::credit(int number, const PurchaseProduct& product) {
    // The "credited" state is not written here: the delivery receives the mark and runs it on a
    // ledger editor. The mark holds its key and value by copy, so it does not depend on this
    // call's locals.
    const LedgerMark mark = [key = entry_key(number), value = entry_value(credited, product.id)](
                                SettingsStore::Editor& ledger) { ledger.set_string(key, value); };
    if (product.removes_ads) {
        delivery_->deliver_remove_ads(mark);
    } else {
        delivery_->deliver_coins(product.coins, mark);
    }
    log_.write("Purchase credited: " + product.id + " as purchase " + std::to_string(number));
}

void LocalPurchaseService::set_delivery(PurchaseDelivery* delivery) {
    delivery_ = delivery;
    // Runs for each delivery set, not just the first; entries already credited are skipped, so
    // setting one again does not repeat them. Null detaches the delivery.
    if (delivery_) finish_pending();
}

std::vector<LocalPurchaseService::Entry> LocalPurchaseService::ledger() const {
    std::vector<Entry> entries;
    for (const SettingsStore::Entry& e : store_.entries()) {
        const int number = entry_number(e.key);
        if (number < 0 || e.type != SettingsStore::Type::String) continue;
        // The state ends at the first space, so "confirmed coins_small" splits into "confirmed"
        // and "coins_small". State words must therefore hold no space.
        const auto space = e.string_value.find(' ');
        if (space == std::string::npos) continue;
        entries.push_back({number, e.string_value.substr(0, space), e.string_value.substr(space + 1)});
    }
    // Sorted as numbers, since as text purchase 10 would come before purchase 2.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    return entries;
}

// Purchases confirmed but not credited when the game last stopped.
void LocalPurchaseService::finish_pending() {
    // ledger() returns its own copy of the entries, so the writes made in this loop do not disturb
    // the walk.
    for (const Entry& entry : ledger()) {
        if (entry.state != confirmed) continue;
        if (const PurchaseProduct* product = find(entry.product)) {
            log_.write("Finishing purchase " + std::to_string(entry.number) + " of " + entry.product);
            credit(entry.number, *product);
        } else {
            log_.write("Purchase " + std::to_string(entry.number) + " refused: " + entry.product + " is no longer sold");
            store_.set_string(entry_key(entry.number), entry_value(refused, entry.product));
        }
    }
}

}  // namespace bc
