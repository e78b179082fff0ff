/*
 * Turns the JSON file of store addresses into a StoreLinksConfig, or throws StoreLinksError. The
 * text is read under a size limit, parsed, and checked for unknown keys before any value is taken
 * out. Then each field is fetched through a small reader that puts the file name in front of every
 * complaint. The config is returned only once every field has passed, so a caller never gets a
 * half-filled one.
 */
#include "content/store_links_config.h"

#include <nlohmann/json.hpp>

#include <set>

#include "platform/services/game_data_dir.h"
#include "platform/services/text_file.h"

namespace bc {

namespace {

constexpr std::size_t max_file_bytes = 64 * 1024;

// Keeps a reference to the parsed document, which must outlive it. A complaint reads like:
// store_links.json: "privacy_page" is missing.
struct Reader {
    const std::string file;
    const nlohmann::json& doc;

    [[noreturn]] void fail(const std::string& why) const { throw StoreLinksError(file + ": " + why); }

    const nlohmann::json& field(const char* key) const {
        const auto found = doc.find(key);
        if (found == doc.end()) fail(std::string("\"") + key + "\" is missing");
        return *found;
    }
    // Checks the type only: an empty string passes, while null or a number is refused.
    std::string text(const char* key) const {
        const nlohmann::json& value = field(key);
        if (!value.is_string()) fail(std::string("\"") + key + "\" must be text");
        return value.get<std::string>();
    }
};

// Must list the same keys that load_store_links reads. A key read there but absent here makes
// every file fail, either as unknown or as missing.
const std::set<std::string> known_fields = {
    "plate_form",      "android_app_link",        "android_more_games", "amazon_app_link",
    "amazon_more_games", "ios_rate_app",          "ios_more_app",       "ios_app_address",
    "android_details_address", "publisher_page",  "privacy_page",       "store_schemes"};

}  // namespace

StoreLinksConfig load_store_links(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const TextFile read = read_text_file(path, max_file_bytes);
    if (!read.problem.empty()) throw StoreLinksError("the store address file " + path.string() + " " + read.problem);
    // The false turns exceptions off: bad JSON comes back as a discarded value, so it can be
    // reported as a StoreLinksError like the rest.
    const nlohmann::json doc = nlohmann::json::parse(read.text, nullptr, false);
    if (doc.is_discarded()) throw StoreLinksError(name + ": not valid JSON");
    if (!doc.is_object()) throw StoreLinksError(name + ": the file must hold one object");
    const Reader r{name, doc};
    // Runs before the fields are read, so a misspelt key is reported under its own spelling and
    // not as a missing field.
    for (const auto& [key, value] : doc.items()) {
        if (!known_fields.count(key)) r.fail("unknown field \"" + key + "\"");
    }

    StoreLinksConfig c;
    const std::string store = r.text("plate_form");
    // The match is exact, so "Android" is refused.
    if (store != "android" && store != "amazon") r.fail("\"plate_form\" must be \"android\" or \"amazon\", not \"" + store + "\"");
    c.plate_form = store == "amazon" ? game_for::amazon : game_for::android;
    c.android_app_link = r.text("android_app_link");
    c.android_more_games = r.text("android_more_games");
    c.amazon_app_link = r.text("amazon_app_link");
    c.amazon_more_games = r.text("amazon_more_games");
    c.ios_rate_app = r.text("ios_rate_app");
    c.ios_more_app = r.text("ios_more_app");
    c.ios_app_address = r.text("ios_app_address");
    c.android_details_address = r.text("android_details_address");
    c.publisher_page = r.text("publisher_page");
    c.privacy_page = r.text("privacy_page");
    const nlohmann::json& schemes = r.field("store_schemes");
    if (!schemes.is_array()) r.fail("\"store_schemes\" must be a list of scheme names");
    // An empty list is accepted, an empty name in it is not. Order and duplicates are kept as
    // written.
    for (const nlohmann::json& s : schemes) {
        if (!s.is_string() || s.get<std::string>().empty()) r.fail("\"store_schemes\" must be a list of scheme names");
        c.store_schemes.push_back(s.get<std::string>());
    }
    return c;
}

std::filesystem::path default_store_links_file() {
    constexpr const char* file = "store_links.json";
    return game_data_dir(file) / file;
}

}  // namespace bc
