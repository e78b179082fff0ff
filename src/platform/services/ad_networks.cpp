/*
 * Turns a JSON configuration file into an AdNetworkSettings, checking each field as it is read and
 * throwing at the first one that will not do. load_ad_networks reads and parses the text, then
 * looks for the top-level keys one by one; a Reader carries the file's name so that its messages
 * give both the file and the path of the field. A top-level key that is absent leaves the struct's
 * default in place, while a network entry must have both its name and its fill rate. Keys that are
 * not looked for are passed over without complaint.
 */
#include "platform/services/ad_networks.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/services/text_file.h"

namespace bc {

namespace {

using nlohmann::json;

constexpr std::size_t max_file_bytes = 64 * 1024;
constexpr float max_seconds = 60.0f;

struct Reader {
    std::string file;

    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw AdNetworksError(file + ": " + where + " " + problem);
    }

    // The range, both ends included, is tested on the double before it is narrowed, so 1e300 is
    // refused instead of overflowing the cast to float. The negated form of the test also refuses
    // a NaN.
    float number(const json& node, const std::string& where, float min, float max) const {
        if (!node.is_number()) fail(where, "must be a number");
        const double value = node.get<double>();
        if (!(value >= min && value <= max)) {
            std::ostringstream range;
            range << "must be from " << min << " to " << max;
            fail(where, range.str());
        }
        return static_cast<float>(value);
    }

    AdNetwork network(const json& node, const std::string& where) const {
        if (!node.is_object()) fail(where, "must be an object");
        AdNetwork n;
        if (!node.contains("name")) fail(where + ".name", "is missing");
        if (!node.at("name").is_string()) fail(where + ".name", "must be a text");
        n.name = node.at("name").get<std::string>();
        const auto& known = known_ad_networks();
        // The match is exact, case included: "AdMob" is refused and the message lists the names
        // that would do.
        if (std::find(known.begin(), known.end(), n.name) == known.end()) {
            std::string names;
            for (const std::string& k : known) names += (names.empty() ? "" : ", ") + k;
            fail(where + ".name", "\"" + n.name + "\" is not one of " + names);
        }
        if (!node.contains("fill_rate")) fail(where + ".fill_rate", "is missing");
        n.fill_rate = number(node.at("fill_rate"), where + ".fill_rate", 0.0f, 1.0f);
        return n;
    }
};

}  // namespace

const std::vector<std::string>& known_ad_networks() {
    static const std::vector<std::string> names{"admob", "unity", "chartboost", "applovin", "facebook", "heyzap"};
    return names;
}

AdNetworkSettings load_ad_networks(const std::filesystem::path& file) {
    AdNetworkSettings settings;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return settings;
    const Reader reader{file.string()};
    const TextFile read = read_text_file(file, max_file_bytes);
    if (!read.problem.empty()) throw AdNetworksError(file.string() + " " + read.problem);
    json root;
    try {
        root = json::parse(read.text);
    } catch (const json::parse_error& e) {
        throw AdNetworksError(file.string() + ": not valid JSON (" + e.what() + ")");
    }
    if (!root.is_object()) reader.fail("the file", "must hold one object");
    if (root.contains("networks")) {
        const json& list = root.at("networks");
        if (!list.is_array()) reader.fail("networks", "must be a list");
        std::set<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = "networks[" + std::to_string(i) + "]";
            AdNetwork n = reader.network(list[i], where);
            // insert gives false for a name already in the set, so the message points at the
            // repeat: with "unity" at 0 and 2 it names networks[2].name.
            if (!names.insert(n.name).second) reader.fail(where + ".name", "\"" + n.name + "\" is given twice");
            settings.networks.push_back(std::move(n));
        }
    }
    if (root.contains("network_banners")) {
        if (!root.at("network_banners").is_boolean()) reader.fail("network_banners", "must be true or false");
        settings.network_banners = root.at("network_banners").get<bool>();
    }
    if (root.contains("interstitial_close_seconds")) {
        settings.interstitial_close_seconds =
            reader.number(root.at("interstitial_close_seconds"), "interstitial_close_seconds", 0.0f, max_seconds);
    }
    if (root.contains("rewarded_video_seconds")) {
        // The lower bound keeps the length above zero, which AdScreen::show_progress needs because
        // it divides by it.
        settings.rewarded_video_seconds =
            reader.number(root.at("rewarded_video_seconds"), "rewarded_video_seconds", 0.5f, max_seconds);
    }
    return settings;
}

}  // namespace bc
