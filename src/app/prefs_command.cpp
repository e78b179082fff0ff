#include "app/prefs_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace bc {

namespace {

using Type = SettingsStore::Type;

const char* type_word(Type type) {
    switch (type) {
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "string";
    }
    return "";
}

std::optional<Type> type_named(const std::string& word) {
    for (const Type type : {Type::Int, Type::Float, Type::String}) {
        if (word == type_word(type)) return type;
    }
    return std::nullopt;
}

// The game's own keys and the type the game reads each one as. A value set by hand keeps to
// it: the game would read a key of another type as 0 or "" and write over it. A '#' stands
// for the digits of a level, rifle or armour number.
struct GameKey {
    std::string_view pattern;
    Type type;
};

constexpr GameKey game_keys[] = {
    {"total_coins", Type::Int}, {"levels_unlocked", Type::Int}, {"level_no_#_fail_count", Type::Int},
    {"level_start_count", Type::Int}, {"Admob_ad_count", Type::Int}, {"Unity_ad_count", Type::Int},
    {"Home_ad_count", Type::Int}, {"Reward_ad_count", Type::Int}, {"air_strike_count", Type::Int},
    {"medic_pack_count", Type::Int}, {"yes_no_rate_us", Type::Int}, {"rate_us_pressed", Type::Int},
    {"language_selected", Type::Int}, {"tutorial", Type::Int}, {"saved_missiles", Type::Int},
    {"armour_selected", Type::Int}, {"armour_equipped", Type::Int}, {"shield_count", Type::Int},
    {"shield_#", Type::Int}, {"weapon_sel_1", Type::Int}, {"weapons_unlocked_#", Type::Int},
    {"weapon_#_clipsize", Type::Int}, {"weapon_#_damage", Type::Int}, {"weapon_#_zoom", Type::Int},
    {"current_rank", Type::Int}, {"dev_rel", Type::Int}, {"ads_bought", Type::Int}, {"RemoveAds", Type::Int},
    {"UserConsent", Type::Int}, {"CcpaConsent", Type::Int}, {"video_watched", Type::Int},
    {"share_us_propmt", Type::Int}, {"rate_us_propmt", Type::Int}, {"grenade_count", Type::Int},
    {"tut", Type::Int}, {"consent_taken_or_not", Type::Int},
    {"sen_value", Type::Float}, {"fake_loading_time_factor", Type::Float}, {"level_end_total_fps", Type::Float},
    {"music_value", Type::Float}, {"sound_value", Type::Float},
    {"stars_value1", Type::String}, {"stars_value2", Type::String}, {"stars_value3", Type::String},
    {"which_country", Type::String}, {"Music", Type::String}, {"Audio", Type::String}, {"name", Type::String},
    {"continent", Type::String},
};

bool matches(std::string_view key, std::string_view pattern) {
    const std::size_t hash = pattern.find('#');
    if (hash == std::string_view::npos) return key == pattern;
    const std::string_view prefix = pattern.substr(0, hash);
    const std::string_view suffix = pattern.substr(hash + 1);
    if (key.size() <= prefix.size() + suffix.size() || !key.starts_with(prefix) || !key.ends_with(suffix)) {
        return false;
    }
    const std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Type> game_type(std::string_view key) {
    for (const GameKey& game_key : game_keys) {
        if (matches(key, game_key.pattern)) return game_key.type;
    }
    return std::nullopt;
}

std::optional<Type> stored_type(const SettingsStore& store, const std::string& key) {
    for (const SettingsStore::Entry& entry : store.entries()) {
        if (entry.key == key) return entry.type;
    }
    return std::nullopt;
}

// The whole text is one number in the notation of `Number`, even if beyond its range.
template <typename Number>
bool reads_as(const std::string& text) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return stop == end && (error == std::errc() || error == std::errc::result_out_of_range);
}

// A new key of no fixed type takes the type its value reads as: a whole number is an int, a
// number with a point or an exponent a float, anything else (also "inf" or "nan") a string.
Type type_of_value(const std::string& value) {
    if (reads_as<long long>(value)) return Type::Int;
    const bool has_digit = value.find_first_of("0123456789") != std::string::npos;
    return has_digit && reads_as<double>(value) ? Type::Float : Type::String;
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
        why = std::is_integral_v<Number> ? "is not a whole number" : "is not a number";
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

const char* with_article(Type type) {
    switch (type) {
        case Type::Int: return "an int";
        case Type::Float: return "a float";
        case Type::String: return "a string";
    }
    return "";
}

// Writes `value` as `type`: 0 when saved, 1 when the store did not take it, 2 when the value
// does not read as that type (nothing is written then).
int write_as(SettingsStore& store, Type type, const std::string& key, const std::string& value, std::ostream& err) {
    std::string why;
    bool saved = false;
    if (type == Type::Int) {
        const std::optional<int> number = parse_whole<int>(value, why);
        if (number) saved = store.set_int(key, *number);
    } else if (type == Type::Float) {
        const std::optional<float> number = parse_whole<float>(value, why);
        if (number) saved = store.set_float(key, *number);
    } else {
        saved = store.set_string(key, value);
    }
    if (!why.empty()) {
        err << "prefs: '" << value << "' " << why << " for " << with_article(type) << " setting such as '" << key
            << "'; nothing was written\n";
        return 2;
    }
    if (!saved) {
        err << "prefs: '" << key << "' was not saved\n";
        return 1;
    }
    return 0;
}

// A key keeps its type: the game's type for its own keys, else the stored one. Only a new key
// of no fixed type takes --type, or else the type its value reads as.
int set(SettingsStore& store, const std::string& key, const std::string& value, const std::string& type,
        std::ostream& err) {
    const std::optional<Type> asked = type_named(type);
    if (!type.empty() && !asked) {
        err << "prefs: unknown type '" << type << "' (use int, float or string)\n";
        return 2;
    }
    const std::optional<Type> of_game = game_type(key);
    const std::optional<Type> fixed = of_game ? of_game : stored_type(store, key);
    if (asked && fixed && *asked != *fixed) {
        err << "prefs: '" << key << "' is " << (of_game ? "one of the game's " : "stored as ") << type_word(*fixed)
            << " settings and keeps that type, so --type " << type << " does not fit it; nothing was written\n";
        return 2;
    }
    return write_as(store, fixed ? *fixed : asked ? *asked : type_of_value(value), key, value, err);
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
