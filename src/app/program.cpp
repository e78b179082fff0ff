#include "app/program.h"

#include <csignal>
#include <chrono>
#include <exception>
#include <optional>

#include "app/events_command.h"
#include "app/game_run.h"
#include "app/options.h"
#include "app/prefs_command.h"
#include "platform/services/data_dir.h"
#include "platform/services/data_dir_lock.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

std::uint64_t clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

int run_program(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // A file grown past the process's size limit is a write the disk refused, which every store
    // reports and outlives, not a signal that ends the game on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    Options options;
    if (auto code = parse_options(argc, argv, options, out, err)) return *code;
    if (!options.seed_given) options.seed = clock_seed();
    try {
        const auto data_dir = resolve_data_dir(options.data_dir);
        if (options.events) return events_command(data_dir, out, err);
        // One game per data directory, for the whole run; prefs may run beside it, as every
        // write of the store takes in what another process saved.
        std::optional<DataDirLock> lock;
        if (!options.prefs) lock.emplace(data_dir);
        SettingsStore store(SettingsStore::file_in(data_dir));
        for (const std::string& line : store.repair_log()) err << "brindlecrest: " << line << '\n';
        if (options.prefs) {
            return prefs_command(store, options.prefs_action, options.prefs_key, options.prefs_value,
                                 options.prefs_type, out, err);
        }
        if (!store.problem().empty()) err << "brindlecrest: " << store.problem() << '\n';
        return run_game(options, store, out, err);
    } catch (const std::exception& e) {
        err << "brindlecrest: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace bc
