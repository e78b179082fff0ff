/*
 * Checks how a package id is cut out of a store link, how that id tells the game's own page from
 * another's, and how the cross-promotion file is loaded or refused. The link tests are plain
 * tables of input and result. The file tests write small JSON texts to a temporary directory and
 * compare the error message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/store_link.h"
#include "content/cross_promotion_config.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

TEST(StoreLinkPackage, IsTheSecondPieceAtTheEqualsSign) {
    // Empty pieces do not count. In "id==com.example.game" the second piece is therefore still the
    // package, while "=com.example.game" has one piece and gives nothing. The cut is at equals
    // signs alone, so "&hl" stays attached when another parameter follows.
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
    // Sharing the publisher's prefix is not enough to match; the whole package id is compared.
    EXPECT_TRUE(promotes_another_game("https://play.google.com/store/apps/details?id=com.brindlecrest.other", own));
    EXPECT_TRUE(promotes_another_game("https://example.org/page", own)) << "a link without a package id is another's";
}

TEST(CrossPromotionFile, TheShippedFileHasAnHttpsPrivacyPageAndFivePresetGames) {
    const CrossPromotionConfig c = load_cross_promotion(default_cross_promotion_file());
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // address begins with https.
    EXPECT_EQ(c.privacy_page.rfind("https://", 0), 0u);
    ASSERT_EQ(c.preset_games.size(), 5u);
    for (const PresetGame& g : c.preset_games) {
        EXPECT_FALSE(g.name.empty());
        EXPECT_FALSE(store_link_package_id(g.link).empty()) << g.link;
    }
}

// The message a cross-promotion file of this text is refused with; empty when it is taken.
std::string refusal(const test::TempDir& dir, const std::string& text) {
    const std::filesystem::path file = dir.path() / "cross_promotion.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before it is loaded. Each call overwrites the same file.
    std::ofstream(file) << text;
    try {
        load_cross_promotion(file);
        return {};
    } catch (const CrossPromotionError& e) {
        return e.what();
    }
}

TEST(CrossPromotionFile, ABadFileIsRefusedNamingTheField) {
    test::TempDir dir;
    // A valid list shared by the privacy page cases, so that the privacy field is the one thing
    // wrong in them.
    const std::string games = R"("preset_games": [{"name": "A", "link": "https://x.example/a?id=com.a"}])";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"[", "cross_promotion.json: not valid JSON"},
        {"[]", "the file must hold one object"},
        {R"({"privacy_page": "http://x.example/p", )" + games + "}", "\"privacy_page\" must be an https address"},
        {R"({"privacy_page": "https://", )" + games + "}", "\"privacy_page\" must be an https address"},
        {R"({"privacy": "https://x.example/p", )" + games + "}", "unknown field \"privacy\""},
        {R"({"privacy_page": "https://x.example/p"})", "\"preset_games\" is missing"},
        {R"({"privacy_page": "https://x.example/p", "preset_games": {}})", "\"preset_games\" must be a list"},
        {R"j({"privacy_page": "https://x.example/p", "preset_games": [{"name": "A", "link": "javascript:alert(1)"}]})j",
         "\"link\" in preset game 1 must be an https address"},
        {R"({"privacy_page": "https://x.example/p", "preset_games": [{"name": 4, "link": "https://x.example/a"}]})",
         "\"name\" must be text in preset game 1"},
    };
    for (const auto& c : cases) EXPECT_NE(refusal(dir, c.text).find(c.error), std::string::npos) << c.text;
    // The same parts put together correctly are accepted, which shows that the refusals above come
    // from the fields they name.
    EXPECT_EQ(refusal(dir, R"({"privacy_page": "https://x.example/p", )" + games + "}"), "");
    EXPECT_THROW(load_cross_promotion(dir.path() / "none.json"), CrossPromotionError);
}

}  // namespace
}  // namespace bc
