#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bc {

// A networks file that cannot be used; the message names the file and the field.
class AdNetworksError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One ad network the mediation package drives: how often it has an ad to give, from 0 (never)
// to 1 (always).
struct AdNetwork {
    std::string name;
    float fill_rate = 0.0f;
};

// What the mediation package is configured with. No networks means no network ad is ever ready.
struct AdNetworkSettings {
    // In the mediation order: an ad request goes to the first network with an ad ready.
    std::vector<AdNetwork> networks;
    // Whether the networks' banners are loaded at all.
    bool network_banners = false;
    // Real seconds before an interstitial can be closed.
    float interstitial_close_seconds = 3.0f;
    // Real seconds a rewarded video plays.
    float rewarded_video_seconds = 5.0f;
};

inline constexpr const char* ad_networks_file_name = "ad_networks.json";

// The networks the package knows by name.
const std::vector<std::string>& known_ad_networks();

// Reads the package's configuration:
//   {"networks": [{"name": "admob", "fill_rate": 0.9}, ...], "network_banners": true,
//    "interstitial_close_seconds": 3, "rewarded_video_seconds": 5}
// The list is the mediation order; each known network at most once. An absent file gives the
// settings with no networks; a file that is there but cannot be used throws AdNetworksError.
AdNetworkSettings load_ad_networks(const std::filesystem::path& file);

}  // namespace bc
