/*
 * Turns a small JSON file into upload settings, or refuses it with a message that names the file.
 * The loader goes from presence to a capped read, then to the JSON's shape, then to one field
 * after another, and throws at the first thing wrong. The address goes through is_upload_url,
 * which strips the scheme and passes the part before the first slash on to the host and port
 * checks. Optional fields left out keep the defaults of AnalyticsUploadSettings.
 */
#include "platform/services/analytics_upload_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/services/text_file.h"

namespace bc {

namespace {

using nlohmann::json;

constexpr std::size_t max_file_bytes = 64 * 1024;
constexpr std::size_t max_url_length = 2048;
constexpr std::string_view scheme = "https://";

bool host_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// At most five digits keeps the value well inside int. from_chars takes a minus sign, so "-1"
// falls to the range test; "80a" fails because parsing stops before its end.
bool valid_port(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return false;
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return error == std::errc() && end == digits.data() + digits.size() && port >= 1 && port <= 65535;
}

// "host", "host:port", "[v6]" or "[v6]:port".
bool valid_authority(std::string_view authority) {
    std::string_view host = authority;
    std::string_view port;
    // Brackets come first because a v6 address has colons of its own. "[::1]:8443" gives close =
    // 4, inside "::1" and rest ":8443"; "[]" has close = 1 and is refused.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        const std::string_view inside = authority.substr(1, close - 1);
        const bool v6 = std::all_of(inside.begin(), inside.end(),
                                    [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
        if (!v6) return false;
        const std::string_view rest = authority.substr(close + 1);
        if (rest.empty()) return true;
        return rest.starts_with(':') && valid_port(rest.substr(1));
    }
    // "host:" leaves an empty port and "a:1:2" the port "1:2"; valid_port refuses both.
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (!valid_port(port)) return false;
    }
    return !host.empty() && std::all_of(host.begin(), host.end(), host_character) && host.front() != '.' &&
           host.front() != '-';
}

// Never returns, so code after a guarded call may rely on what was checked, such as `url` being a
// string.
[[noreturn]] void fail(const std::filesystem::path& file, const std::string& problem) {
    throw AnalyticsSettingsError(file.string() + ": " + problem);
}

// A missing key gives the fallback, but a key holding null is not a number and throws. The type
// test comes first because get<double>() on a text would throw the JSON library's own error.
double seconds_field(const json& settings, const char* key, double fallback, const std::filesystem::path& file) {
    const auto found = settings.find(key);
    if (found == settings.end()) return fallback;
    if (!found->is_number() || found->get<double>() < 0.1 || found->get<double>() > 86400.0) {
        fail(file, std::string("\"") + key + "\" must be a number of seconds from 0.1 to 86400");
    }
    return found->get<double>();
}

}  // namespace

bool is_upload_url(std::string_view url) {
    if (url.size() > max_url_length || url.size() <= scheme.size()) return false;
    const bool https = std::equal(scheme.begin(), scheme.end(), url.begin(),
                                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    if (!https) return false;
    const bool printable = std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7f; });
    if (!printable || url.find('#') != std::string_view::npos) return false;
    const std::string_view rest = url.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    // Credentials in the address would be a secret kept in the clear: refused.
    if (authority.find('@') != std::string_view::npos) return false;
    return valid_authority(authority);
}

std::optional<AnalyticsUploadSettings> load_analytics_upload_settings(const std::filesystem::path& file) {
    std::error_code error;
    // Only a file known to be absent means no uploads; when the lookup itself fails, the read
    // below goes ahead.
    if (!std::filesystem::exists(file, error) && !error) return std::nullopt;
    const TextFile read = read_text_file(file, max_file_bytes);
    if (!read.problem.empty()) throw AnalyticsSettingsError(file.string() + " " + read.problem);
    // With exceptions off, broken text gives a discarded value, which has to be ruled out before
    // any lookup.
    const json settings = json::parse(read.text, nullptr, false);
    if (settings.is_discarded()) fail(file, "not valid JSON");
    if (!settings.is_object()) fail(file, "must hold one JSON object");
    const auto url = settings.find("upload_url");
    if (url == settings.end() || !url->is_string()) fail(file, "\"upload_url\" must be given as a text");
    AnalyticsUploadSettings upload;
    upload.upload_url = url->get<std::string>();
    if (!is_upload_url(upload.upload_url)) {
        fail(file, "\"upload_url\" must be an https address with a host and no credentials, spaces or fragment");
    }
    if (const auto batch = settings.find("batch_events"); batch != settings.end()) {
        // Negative numbers and fractions, even 100.0, are not stored as unsigned and are refused.
        if (!batch->is_number_unsigned() || batch->get<std::uint64_t>() < 1 || batch->get<std::uint64_t>() > 1000) {
            fail(file, "\"batch_events\" must be a whole number from 1 to 1000");
        }
        upload.batch_events = batch->get<std::size_t>();
    }
    upload.first_retry_seconds = seconds_field(settings, "first_retry_seconds", upload.first_retry_seconds, file);
    upload.longest_retry_seconds =
        seconds_field(settings, "longest_retry_seconds", upload.longest_retry_seconds, file);
    // Checked after both are filled in, since one given alone can clash with the other's default:
    // a first wait of 600 against the default longest of 300 is refused.
    if (upload.longest_retry_seconds < upload.first_retry_seconds) {
        fail(file, "\"longest_retry_seconds\" must not be below \"first_retry_seconds\"");
    }
    return upload;
}

}  // namespace bc
