#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/services/local_purchase_service.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// A fresh folder on the system's temporary disk: a confirmed purchase costs two durable commits.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "brindlecrest-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    fs::path store_file() const { return SettingsStore::file_in(path_); }

private:
    fs::path path_;
};

struct CoinsDelivery : PurchaseDelivery {
    explicit CoinsDelivery(SettingsStore& s) : store(s) {}
    void deliver_coins(int coins, const LedgerMark& mark) override {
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
    const BenchDir dir;
    SettingsStore store(dir.store_file());
    Log log;
    LocalPurchaseService service(store, log, {{"coins_pack_1", "500 coins", "$0.99", 1, false}},
                                 LocalPurchaseService::Answer::approve);
    CoinsDelivery delivery(store);
    service.set_delivery(&delivery);
    for (auto _ : state) {
        service.request("coins_pack_1");
        log.clear();
    }
    state.counters["ledger_entries"] = store.get_int("purchase_ledger_next") - 1;
}
BENCHMARK(confirmed_coin_purchase)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bc

BENCHMARK_MAIN();
