#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ads/store_link.h"
#include "content/cross_promotion_config.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

TEST(StoreLinkPackage, IsTheSecondPieceAtTheEqualsSign) {
    const struct {
        const char* link;
        const char* package;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.game", "com.example.game"},
        {"market://details?id=com.example.game", "com.example.game"},
        {"https://example.org/page", ""},
        {"https://example.org/a?id==com.example.game", "com.example.game"},
        {"=com.example.game", ""},
        {"https://x/?id=com.example.game&hl=en", "com.example.game&hl"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(store_link_package_id(c.link), c.package) << c.link;
}

TEST(StoreLinkPackage, TheGamesOwnPackageIsNeverPromoted) {
    const std::string own = "com.brindlecrest.sniper";
    EXPECT_FALSE(promotes_another_game("https://play.google.com/store/apps/details?id=" + own, own));
    EXPECT_TRUE(promotes_another_game("https://play.google.com/store/apps/details?id=com.brindlecrest.other", own));
    EXPECT_TRUE(promotes_another_game("https://example.org/page", own)) << "a link without a package id is another's";
}

TEST(CrossPromotionFile, TheShippedFileHasAnHttpsPrivacyPageAndFivePresetGames) {
    const CrossPromotionConfig c = load_cross_promotion(default_cross_promotion_file());
    EXPECT_EQ(c.privacy_page.rfind("https://", 0), 0u);
    ASSERT_EQ(c.preset_games.size(), 5u);
    for (const PresetGame& g : c.preset_games) {
        EXPECT_FALSE(g.name.empty());
        EXPECT_FALSE(store_link_package_id(g.link).empty()) << g.link;
    }
}

TEST(CrossPromotionFile, ABadFileIsRefusedNamingTheField) {
    test::TempDir dir;
    std::ifstream shipped_file(default_cross_promotion_file());
    const std::string good{std::istreambuf_iterator<char>(shipped_file), std::istreambuf_iterator<char>()};
    const struct {
        const char* what;
        std::string from, to;
        const char* error;
    } cases[] = {
        {"not JSON", "{", "[", "cross_promotion.json: not valid JSON"},
        {"plain http", "https://brindlecrest.example.org/ad-privacy", "http://brindlecrest.example.org/ad-privacy",
         "\"privacy_page\" must be an https address"},
        {"unknown", "\"privacy_page\"", "\"privacy\"", "unknown field \"privacy\""},
        {"game link", "https://play.google.com/store/apps/details?id=com.brindlecrest.nightrange",
         "javascript:alert(1)", "\"link\" in preset game 3 must be an https address"},
        {"game name", "\"name\": \"Frost Line\"", "\"name\": 4", "\"name\" must be text in preset game 4"},
        {"games", "\"preset_games\": [", "\"preset_games\": {\"a\": [", "\"preset_games\" must be a list"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        if (std::string(c.what) == "games") text.replace(text.rfind(']'), 1, "]}");
        const std::filesystem::path file = dir.path() / "cross_promotion.json";
        std::ofstream(file) << text;
        try {
            load_cross_promotion(file);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const CrossPromotionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
        }
    }
    EXPECT_THROW(load_cross_promotion(dir.path() / "none.json"), CrossPromotionError);
}

}  // namespace
}  // namespace bc
