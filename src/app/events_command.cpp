/*
 * Reads the event log in one go, then writes its events to `out` and only after them its problems
 * to `err`.
 */
#include "app/events_command.h"

#include "platform/services/analytics_event_log.h"

namespace bc {

int events_command(const std::filesystem::path& data_dir, std::ostream& out, std::ostream& err) {
    const EventLogRead read = read_event_log(event_log_file_in(data_dir));
    for (const LoggedEvent& logged : read.events) {
        out << logged.event.time << "  " << logged.event.name;
        // Two spaces set off the first parameter and commas the later ones; an event without
        // parameters ends after its name.
        const char* separator = "  ";
        for (const auto& [parameter, value] : logged.event.parameters) {
            out << separator << parameter << '=' << value;
            separator = ", ";
        }
        out << '\n';
    }
    for (const std::string& problem : read.problems) err << "events: " << problem << '\n';
    return 0;
}

}  // namespace bc
