/*
 * Reads the cross-promotion JSON into a CrossPromotionConfig, stopping at the first fault. The
 * text is read under a size limit, parsed and checked to be an object; then each field goes
 * through Reader, whose checks either return a value or throw. The caller therefore gets a
 * complete configuration or an exception, not a half-filled one.
 */
#include "content/cross_promotion_config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>

#include "platform/services/game_data_dir.h"
#include "platform/services/text_file.h"

namespace bc {

namespace {

constexpr std::size_t max_file_bytes = 64 * 1024;

// Holds the file name so that each message can start with it. The where argument is a suffix that
// brings its own leading space, or is empty for the top level.
struct Reader {
    const std::string file;

    [[noreturn]] void fail(const std::string& why) const { throw CrossPromotionError(file + ": " + why); }

    // A misspelt key is reported here as unknown before text() can report the right one as
    // missing.
    void only_fields(const nlohmann::json& object, std::initializer_list<const char*> known, const std::string& where) const {
        for (const auto& [key, value] : object.items()) {
            if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) == known.end()) {
                fail("unknown field \"" + key + "\"" + where);
            }
        }
    }
    std::string text(const nlohmann::json& object, const char* key, const std::string& where) const {
        const auto found = object.find(key);
        if (found == object.end()) fail(std::string("\"") + key + "\" is missing" + where);
        if (!found->is_string()) fail(std::string("\"") + key + "\" must be text" + where);
        return found->get<std::string>();
    }
    // The placements open these addresses in the player's browser: https only.
    std::string address(const nlohmann::json& object, const char* key, const std::string& where) const {
        std::string value = text(object, key, where);
        if (value.rfind("https://", 0) != 0 || value.size() == 8) {
            fail(std::string("\"") + key + "\"" + where + " must be an https address, not \"" + value + "\"");
        }
        return value;
    }
};

}  // namespace

CrossPromotionConfig load_cross_promotion(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const TextFile read = read_text_file(path, max_file_bytes);
    if (!read.problem.empty()) throw CrossPromotionError("the cross-promotion file " + path.string() + " " + read.problem);
    // The false turns off the parser's exceptions; bad text gives a discarded value instead, which
    // the next line turns into this loader's own error.
    const nlohmann::json doc = nlohmann::json::parse(read.text, nullptr, false);
    if (doc.is_discarded()) throw CrossPromotionError(name + ": not valid JSON");
    if (!doc.is_object()) throw CrossPromotionError(name + ": the file must hold one object");
    const Reader r{name};
    r.only_fields(doc, {"privacy_page", "preset_games"}, "");

    CrossPromotionConfig c;
    c.privacy_page = r.address(doc, "privacy_page", "");
    const auto games = doc.find("preset_games");
    if (games == doc.end()) r.fail("\"preset_games\" is missing");
    // An empty list is accepted; the placements then fill their slots with empty names and links.
    if (!games->is_array()) r.fail("\"preset_games\" must be a list of games");
    for (std::size_t i = 0; i < games->size(); ++i) {
        const nlohmann::json& game = (*games)[i];
        const std::string where = " in preset game " + std::to_string(i + 1);
        // Dropping the first 4 characters removes " in ", so the second entry reads "(preset game
        // 2)".
        if (!game.is_object()) r.fail("a preset game must be an object (" + where.substr(4) + ")");
        r.only_fields(game, {"name", "link"}, where);
        c.preset_games.push_back({r.text(game, "name", where), r.address(game, "link", where)});
    }
    return c;
}

std::filesystem::path default_cross_promotion_file() {
    constexpr const char* file = "cross_promotion.json";
    return game_data_dir(file) / file;
}

}  // namespace bc
