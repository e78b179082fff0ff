/*
 * Checks that a purchase is credited once and only after it was approved, also across restarts,
 * and that the product list is validated when loaded. A request becomes a numbered ledger entry in
 * the settings store, which goes from confirmed to credited or refused. StoreDelivery plays the
 * game's receiver and writes to the same store, so the tests can read balance and ledger side by
 * side. Restarts are played by opening a new store and service on the same file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "platform/services/game_data_dir.h"
#include "platform/services/local_purchase_service.h"
#include "platform/services/purchase_products.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

// One product of each kind: the first gives 500 coins, the second gives none and removes ads
// instead.
std::vector<PurchaseProduct> two_products() {
    return {{"coins_pack_1", "500 coins", "$0.99", 500, false}, {"remove_ads", "No ads", "$2.99", 0, true}};
}

// Credits into the store, with the ledger's mark in the same write, and counts its calls.
struct StoreDelivery : PurchaseDelivery {
    explicit StoreDelivery(SettingsStore& s) : store(s) {}
    // The coins are added to the balance, so a second credit would show in the total. Calling mark
    // inside the same update keeps credit and ledger entry together; in separate writes, a stop
    // between them could leave coins paid for an entry still open.
    void deliver_coins(int coins, const LedgerMark& mark) override {
        ++calls;
        store.update([&](SettingsStore::Editor& e) {
            e.add_int("total_coins", coins);
            mark(e);
        });
    }
    // Setting the flag twice looks the same as setting it once, so only calls could reveal a
    // repeat.
    void deliver_remove_ads(const LedgerMark& mark) override {
        ++calls;
        store.update([&](SettingsStore::Editor& e) {
            e.set_int("RemoveAds", 1);
            mark(e);
        });
    }
    // Held by reference, so the store has to outlive this receiver.
    SettingsStore& store;
    int calls = 0;
};

class PurchaseLedger : public ::testing::Test {
protected:
    test::TempDir dir;
    Log log;
    // Every store opened on this path within a test shares one file, which is what lets a later
    // store see what an earlier one wrote.
    std::filesystem::path file() const { return SettingsStore::file_in(dir.path()); }
};

TEST_F(PurchaseLedger, OnlyAConfirmedPurchaseIsCreditedAndOnlyOnce) {
    SettingsStore store(file());
    StoreDelivery delivery(store);
    // With ask, a request stays open until answer is called. The service is declared after the
    // receiver and so is destroyed before it.
    LocalPurchaseService service(store, log, two_products(), LocalPurchaseService::Answer::ask);
    service.set_delivery(&delivery);

    ASSERT_TRUE(service.request("coins_pack_1"));
    EXPECT_EQ(service.awaiting_answer()->id, "coins_pack_1");
    EXPECT_FALSE(service.request("remove_ads")) << "one sheet at a time";
    EXPECT_EQ(store.get_int("total_coins"), 0) << "nothing changes before the answer";
    service.answer(false);
    EXPECT_EQ(store.get_int("total_coins"), 0);
    // Declining closes the sheet, which is what allows the next request.
    EXPECT_EQ(service.awaiting_answer(), nullptr);

    service.request("coins_pack_1");
    service.answer(true);
    service.answer(true);  // a second press on a closed sheet buys nothing
    EXPECT_EQ(store.get_int("total_coins"), 500);
    // The approved purchase is entry 1, although a declined request for the same product came
    // before it.
    EXPECT_EQ(store.get_string("purchase_ledger_1"), "credited coins_pack_1");
    EXPECT_FALSE(service.request("no_such_product"));

    service.set_delivery(&delivery);  // a new scene's receiver: nothing credited again
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_EQ(store.get_int("total_coins"), 500);
}

TEST_F(PurchaseLedger, HeadlessAnswersStandInForThePlayer) {
    for (const auto answer : {LocalPurchaseService::Answer::approve, LocalPurchaseService::Answer::decline}) {
        // A fresh directory for each answer, so the flag set by approve cannot be seen by decline.
        test::TempDir own;
        SettingsStore store(SettingsStore::file_in(own.path()));
        StoreDelivery delivery(store);
        LocalPurchaseService service(store, log, two_products(), answer);
        service.set_delivery(&delivery);
        service.request("remove_ads");
        // The preset answer has closed the sheet by the time request returns.
        EXPECT_EQ(service.awaiting_answer(), nullptr);
        EXPECT_EQ(store.get_int("RemoveAds"), answer == LocalPurchaseService::Answer::approve ? 1 : 0);
    }
}

// The game stopped after the confirmation reached the file but before the credit did: the next
// start credits it once; a product no longer sold is refused.
TEST_F(PurchaseLedger, ARestartFinishesOrRefusesWhatWasPending) {
    {
        // A ledger written by hand, with 4 as the next free number. Entry 1 is already paid and
        // accounts for the 500 coins, entry 2 still awaits its credit, and entry 3 names a product
        // missing from two_products.
        SettingsStore store(file());
        store.set_int("purchase_ledger_next", 4);
        store.set_string("purchase_ledger_1", "credited coins_pack_1");
        store.set_string("purchase_ledger_2", "confirmed coins_pack_1");
        store.set_string("purchase_ledger_3", "confirmed old_pack");
        store.set_int("total_coins", 500);
    }
    // The first start settles entries 2 and 3, taking the balance from 500 to 1000. The second
    // must find them settled in the file and change nothing.
    for (int start = 0; start < 2; ++start) {
        SettingsStore store(file());
        StoreDelivery delivery(store);
        LocalPurchaseService service(store, log, two_products(), LocalPurchaseService::Answer::ask);
        service.set_delivery(&delivery);
        // Only entry 2 reaches the receiver; entry 3 is refused without a call.
        EXPECT_EQ(delivery.calls, start == 0 ? 1 : 0);
        EXPECT_EQ(store.get_int("total_coins"), 1000);
        EXPECT_EQ(store.get_string("purchase_ledger_2"), "credited coins_pack_1");
        EXPECT_EQ(store.get_string("purchase_ledger_3"), "refused old_pack");
    }
    // A confirmation waits for a receiver; it is credited when one comes.
    SettingsStore store(file());
    LocalPurchaseService service(store, log, two_products(), LocalPurchaseService::Answer::approve);
    // No receiver is set yet, so the approved purchase stops at confirmed, as entry 4, the number
    // the ledger had ready.
    service.request("coins_pack_1");
    EXPECT_EQ(store.get_string("purchase_ledger_4"), "confirmed coins_pack_1");
    StoreDelivery delivery(store);
    service.set_delivery(&delivery);
    // Setting the receiver is enough to credit the waiting entry: 1000 + 500.
    EXPECT_EQ(store.get_int("total_coins"), 1500);
}

TEST(PurchaseProducts, ABadFileIsReportedByFileAndField) {
    // Each text is paired with a part of the message it must cause, so wording beyond that part
    // may change freely.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"{", "not valid JSON"},
        {"{}", "products is missing"},
        {R"({"products": []})", "products must be a list"},
        {R"({"products": [{"title": "t", "price": "p", "coins": 5}]})", "products[0].id is missing"},
        {R"({"products": [{"id": "A b", "title": "t", "price": "p", "coins": 5}]})", "products[0].id must hold only"},
        {R"({"products": [{"id": "a", "title": "t", "price": "p", "coins": 0}]})", "products[0].coins must be"},
        {R"({"products": [{"id": "a", "title": "t", "price": "p", "coins": "5"}]})", "products[0].coins must be"},
        {R"({"products": [{"id": "a", "title": "t", "price": "p"}]})", "products[0].coins is missing"},
        {R"({"products": [{"id": "a", "title": "t", "price": 1, "coins": 5}]})", "products[0].price must be a text"},
        {R"({"products": [{"id": "a", "title": "t", "price": "p", "coins": 5}, {"id": "a", "title": "t", "price": "p", "coins": 5}]})",
         "products[1].id \"a\" is given twice"},
    };
    test::TempDir dir;
    const auto path = dir.path() / "purchase_products.json";
    for (const auto& c : cases) {
        // The temporary stream replaces the previous text and closes at the end of this statement,
        // so the file is complete before it is loaded.
        std::ofstream(path) << c.text;
        try {
            load_purchase_products(path);
            // Reached only if loading did not throw.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const PurchaseProductsError& e) {
            const std::string message = e.what();
            // The message has to name the file as well as the field.
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

TEST(PurchaseProducts, TheShippedFileSellsSixPacksAndTheRemovalOfAds) {
    const auto products = load_purchase_products(game_data_dir(purchase_products_file_name) / purchase_products_file_name);
    // Must stop the test on a wrong count, because products[6] is read below. The order in the
    // file matters too: the first pack leads and the removal of ads comes last.
    ASSERT_EQ(products.size(), 7u);
    EXPECT_EQ(products[0].id, "coins_pack_1");
    EXPECT_TRUE(products[6].removes_ads);
}

}  // namespace
}  // namespace bc
