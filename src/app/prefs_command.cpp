#include "app/prefs_command.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <type_traits>

namespace bc {

namespace {

const char* type_word(SettingsStore::Type type) {
    switch (type) {
        case SettingsStore::Type::Int: return "int";
        case SettingsStore::Type::Float: return "float";
        case SettingsStore::Type::String: return "string";
    }
    return "";
}

// Shortest text that reads back as the same float.
std::string float_text(float value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string value_text(const SettingsStore::Entry& entry) {
    switch (entry.type) {
        case SettingsStore::Type::Int: return std::to_string(entry.int_value);
        case SettingsStore::Type::Float: return float_text(entry.float_value);
        case SettingsStore::Type::String: return entry.string_value;
    }
    return "";
}

// The whole text must be one number that fits the type; nothing is rounded to a limit.
template <typename Number>
std::optional<Number> parse_whole(const std::string& text, std::string& why) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error == std::errc::result_out_of_range) {
        why = "is out of range";
        return std::nullopt;
    }
    if (error != std::errc() || stop != end) {
        why = "is not a number";
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(number)) {
            why = "is not a finite number";
            return std::nullopt;
        }
    }
    return number;
}

int list(const SettingsStore& store, std::ostream& out) {
    for (const SettingsStore::Entry& entry : store.entries()) {
        out << entry.key << '\t' << type_word(entry.type) << '\t' << value_text(entry) << '\n';
    }
    return 0;
}

int get(const SettingsStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
    for (const SettingsStore::Entry& entry : store.entries()) {
        if (entry.key == key) {
            out << value_text(entry) << '\n';
            return 0;
        }
    }
    err << "prefs: no setting named '" << key << "'\n";
    return 1;
}

int set(SettingsStore& store, const std::string& key, const std::string& value, const std::string& type,
        std::ostream& err) {
    std::string why;
    bool saved = false;
    if (type == "int") {
        const std::optional<int> number = parse_whole<int>(value, why);
        if (!number) {
            err << "prefs: '" << value << "' " << why << " for an int setting\n";
            return 2;
        }
        saved = store.set_int(key, *number);
    } else if (type == "float") {
        const std::optional<float> number = parse_whole<float>(value, why);
        if (!number) {
            err << "prefs: '" << value << "' " << why << " for a float setting\n";
            return 2;
        }
        saved = store.set_float(key, *number);
    } else if (type == "string" || type.empty()) {
        saved = store.set_string(key, value);
    } else {
        err << "prefs: unknown type '" << type << "' (use int, float or string)\n";
        return 2;
    }
    if (!saved) {
        err << "prefs: '" << key << "' was not saved\n";
        return 1;
    }
    return 0;
}

int run(SettingsStore& store, const std::string& action, const std::string& key, const std::string& value,
        const std::string& type, std::ostream& out, std::ostream& err) {
    if (action == "list") return list(store, out);
    if (action == "get") return get(store, key, out, err);
    if (action == "set") return set(store, key, value, type, err);
    err << "prefs: unknown action '" << action << "' (use list, get or set)\n";
    return 2;
}

}  // namespace

int prefs_command(SettingsStore& store, const std::string& action, const std::string& key, const std::string& value,
                  const std::string& type, std::ostream& out, std::ostream& err) {
    const int status = run(store, action, key, value, type, out, err);
    if (!store.problem().empty()) err << store.problem() << '\n';
    return status;
}

}  // namespace bc
