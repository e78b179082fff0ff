/*
 * Times coin purchases against a settings store in a scratch folder, with a service set to approve
 * and a delivery that writes to that same store.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/services/local_purchase_service.h"
#include "scratch_dir.h"

namespace bc {
namespace {

using bench::ScratchDir;

struct CoinsDelivery : PurchaseDelivery {
    explicit CoinsDelivery(SettingsStore& s) : store(s) {}
    void deliver_coins(int coins, const LedgerMark& mark) override {
        // The coins and the ledger mark share one update, so neither is written without the other.
        store.update([&](SettingsStore::Editor& e) {
            e.add_int("total_coins", coins);
            mark(e);
        });
    }
    void deliver_remove_ads(const LedgerMark& mark) override { store.update(mark); }
    SettingsStore& store;
};

// One coin pack from the request to the credit: the confirmation and the credit, each durable.
void confirmed_coin_purchase(benchmark::State& state) {
    // Declared before the store, so the folder is removed only after the store is destroyed.
    const ScratchDir dir("purchase_bench");
    SettingsStore store(SettingsStore::file_in(dir.path()));
    Log log;
    LocalPurchaseService service(store, log, {{"coins_pack_1", "500 coins", "$0.99", 1, false}},
                                 LocalPurchaseService::Answer::approve);
    CoinsDelivery delivery(store);
    service.set_delivery(&delivery);
    for (auto _ : state) {
        service.request("coins_pack_1");
        // Keeps the log from growing with the iteration count.
        log.clear();
    }
    state.counters["ledger_entries"] = store.get_int("purchase_ledger_next") - 1;
}
// Wall time includes waits on the disk, which CPU time would miss.
BENCHMARK(confirmed_coin_purchase)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
