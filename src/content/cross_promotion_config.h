#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bc {

// A bad cross-promotion file: the message names the file and the field.
class CrossPromotionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One of the publisher's games the placements show until the catalogue replaces them.
struct PresetGame {
    std::string name;
    std::string link;
};

// data/cross_promotion.json: the ad network's privacy page and the placements' preset games.
// Every address is https.
struct CrossPromotionConfig {
    std::string privacy_page;
    std::vector<PresetGame> preset_games;
};

// Throws CrossPromotionError when the file cannot be read, is not JSON, or a field is missing,
// unknown, of the wrong type, or an address that is not https.
CrossPromotionConfig load_cross_promotion(const std::filesystem::path& file);
std::filesystem::path default_cross_promotion_file();

}  // namespace bc
