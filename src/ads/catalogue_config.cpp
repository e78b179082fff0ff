/*
 * Reads the server and account settings from JSON and checks text that will become part of
 * addresses. Both loaders parse the file into an object, pull out text members and validate them
 * one by one. The first problem throws with the file's name, so a caller gets either a complete
 * result or none. The two checks at the end return a plain yes or no instead.
 */
#include "ads/catalogue_config.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/services/text_file.h"

namespace bc {

namespace {

constexpr std::size_t max_config_bytes = 256 * 1024;

// Does not return, so code after a failed check can rely on the value having passed it.
[[noreturn]] void bad(const std::filesystem::path& file, const std::string& problem) {
    throw std::runtime_error(file.string() + ": " + problem);
}

nlohmann::json read_json_object(const std::filesystem::path& file) {
    const TextFile text = read_text_file(file, max_config_bytes);
    if (!text.problem.empty()) bad(file, text.problem);
    // The false turns off the parser's exceptions: a syntax error comes back as a discarded value,
    // and the next line reports it with the file's name.
    nlohmann::json json = nlohmann::json::parse(text.text, nullptr, false);
    if (json.is_discarded()) bad(file, "is not valid JSON");
    if (!json.is_object()) bad(file, "must hold a JSON object");
    return json;
}

// An absent or null member gives an empty text, while a wrong type throws. Callers decide whether
// empty is acceptable: it is for a server, not for an account name.
std::string string_member(const std::filesystem::path& file, const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) bad(file, std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// Only the text is lowered, so the prefix must be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

// Refuses spaces, control characters and DEL. The unsigned cast matters: where char is signed,
// bytes from 0x80 up would be negative and fail the comparison.
bool clean_text(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// A configured root: an https address, kept with one "/" at its end so paths follow it.
std::string server_root(const std::filesystem::path& file, const nlohmann::json& object, const char* key) {
    std::string root = string_member(file, object, key);
    // An unset root stays empty and must return here, before the address checks refuse it.
    if (root.empty()) return root;
    if (!starts_with_ignoring_case(root, "https://") || root.size() == 8 || !clean_text(root)) {
        bad(file, std::string("\"") + key + "\" must be an https address, not \"" + root + "\"");
    }
    while (root.ends_with('/')) root.pop_back();
    return root + "/";
}

bool valid_code(const std::string& code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

catalogue_servers load_catalogue_servers(const std::filesystem::path& file) {
    const nlohmann::json json = read_json_object(file);
    catalogue_servers servers;
    servers.local_server = server_root(file, json, "local_server");
    servers.global_server = server_root(file, json, "global_server");
    servers.geo_ip_service = server_root(file, json, "geo_ip_service");
    const std::string ca = string_member(file, json, "ca_file");
    if (!ca.empty()) {
        // A relative path is joined to the settings file's folder: "ca.pem" named in
        // data/servers.json becomes data/ca.pem.
        const std::filesystem::path ca_path = std::filesystem::path(ca).is_absolute() ? std::filesystem::path(ca) : file.parent_path() / ca;
        if (!std::filesystem::is_regular_file(ca_path)) bad(file, "the \"ca_file\" " + ca_path.string() + " is missing");
        servers.ca_file = ca_path.string();
    }
    return servers;
}

publisher_accounts load_publisher_accounts(const std::filesystem::path& file) {
    const nlohmann::json json = read_json_object(file);
    const auto list = json.find("accounts");
    // The array test must come before the empty test, which would otherwise say nothing about the
    // type.
    if (list == json.end() || !list->is_array() || list->empty()) bad(file, "\"accounts\" must be a list of accounts");
    publisher_accounts result;
    std::set<std::string> names;
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) bad(file, "every account must be an object");
        publisher_account a;
        a.name = string_member(file, entry, "name");
        a.code = string_member(file, entry, "code");
        const std::string server = string_member(file, entry, "server");
        // The insertion reports false for a name already in the set, so duplicates are refused and
        // build_account can match one account only.
        if (a.name.empty() || !names.insert(a.name).second) bad(file, "every account needs a name of its own");
        // The name has been checked by now, so the message can identify the account by it.
        if (!valid_code(a.code)) bad(file, "the code of " + a.name + " must be lower-case letters, digits or \"_\"");
        if (server != "local" && server != "global") bad(file, "the server of " + a.name + " must be local or global");
        // Just "local" and "global" get this far, so anything but "local" means global.
        a.server = server == "local" ? account_type::local_account : account_type::global_account;
        result.accounts.push_back(std::move(a));
    }
    const std::string build = string_member(file, json, "build_account");
    const auto chosen = std::find_if(result.accounts.begin(), result.accounts.end(),
                                     [&](const publisher_account& a) { return a.name == build; });
    // A missing build_account reads as empty and matches nothing, since empty names were refused
    // above.
    if (chosen == result.accounts.end()) bad(file, "\"build_account\" must name one of the accounts");
    // The index counts from 0: the third account in the file gives 2.
    result.build_account = static_cast<int>(chosen - result.accounts.begin());
    return result;
}

bool is_safe_path_part(std::string_view text) {
    // Single dots are allowed and a pair is not: "com.a.b" passes, "a..b" fails.
    if (text.empty() || text.find("..") != std::string_view::npos) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

bool is_web_link(std::string_view text) {
    // Index of the first character after the scheme: 8 for https, 7 for http.
    std::size_t host = 0;
    if (starts_with_ignoring_case(text, "https://")) {
        host = 8;
    } else if (starts_with_ignoring_case(text, "http://")) {
        host = 7;
    } else {
        return false;
    }
    // The size test comes first, so text[host] is not read past the end when the scheme stands
    // alone.
    return text.size() > host && text[host] != '/' && clean_text(text);
}

}  // namespace bc
