/*
 * Checks which addresses may be opened, how they are handed to the opener, how sharing fills the
 * clipboard, and that programs start without a shell. The launcher and clipboard are replaceable
 * functions: tests set them to capture calls or to fail, and leave them unset to get runs that
 * only log. An address is checked before the launcher is called, so a refused one never gets
 * there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/services/link_service.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

class Links : public ::testing::Test {
protected:
    // Store schemes count as allowed only once they are registered. One is given in capitals and
    // used in lower case below, so the comparison has to ignore case.
    void SetUp() override {
        links.allow_store_scheme("market");
        links.allow_store_scheme("AMZN");
    }
    // The log comes before the link service, which is constructed with it; members are built in
    // the order they are declared.
    Log log;
    LinkService links{log};
};

TEST_F(Links, OnlyWholePlainAddressesOfTheAllowedSchemesAreOpened) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.brindlecrest.sniper", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a#b", true},
        {"https://user@example.org:8443/x", true},
        {"https://[::1]/x", true},
        {"market://details?id=com.brindlecrest.sniper", true},
        {"amzn://apps/android?p=com.brindlecrest.sniper", true},
        {"https://example.org/a;touch%20x", true},
        {"https://example.org/$(reboot)", true},
        {"", false},
        {"example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"itms-apps://apps.apple.com/app/id1", false},
        {"https:example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/x", false},
        {"https://:80/x", false},
        {"https://[]/x", false},
        {"https://example.org/a b", false},
        {"https://example.org/\ta", false},
        {"https://example.org/\na", false},
        {"https://example.org/\x7f", false},
        {"-https://example.org", false},
        {"1http://example.org", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(links.acceptable(c.url), c.accepted) << c.url;
    }
    // Every character here is allowed, so the length alone gets it refused.
    EXPECT_FALSE(links.acceptable("https://example.org/" + std::string(3000, 'a')));
}

TEST_F(Links, TheOpenerGetsTheAddressAsItsOneArgument) {
    std::vector<std::vector<std::string>> started;
    links.launcher = [&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    };
    // The spaces in this address get it refused, so the launcher is not called; the single entry
    // in started comes from the second address.
    const std::string tricky = "https://example.org/a;rm -rf ~";
    EXPECT_FALSE(links.open(tricky));
    EXPECT_TRUE(log.contains("link refused"));
    const std::string shell_words = "https://example.org/x;id$(whoami)`id`|cat&&ls";
    EXPECT_TRUE(links.open(shell_words));
    ASSERT_EQ(started.size(), 1u);
    // The whole address has to arrive as one element, with its shell characters unchanged and
    // nothing split off.
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", shell_words}));

    links.launcher = [](const std::vector<std::string>&) { return false; };
    EXPECT_FALSE(links.open("https://example.org"));
    EXPECT_TRUE(log.contains("cannot start xdg-open for https://example.org"));
}

TEST_F(Links, HeadlessRunsOnlyLogTheAddressAndTheSharedMessage) {
    // With no launcher set, open still reports success and writes the address to the log; sharing
    // without a clipboard does the same.
    EXPECT_TRUE(links.open("https://example.org/page"));
    EXPECT_TRUE(log.contains("open link: https://example.org/page"));
    EXPECT_TRUE(links.share("Title", "Subject", "Text"));
    EXPECT_TRUE(log.contains("share: Title | Subject | Text"));
}

TEST_F(Links, SharingPutsTheSubjectAndTextOnTheClipboard) {
    std::string board;
    links.clipboard = [&](const std::string& text) {
        board = text;
        return true;
    };
    EXPECT_TRUE(links.share("Brindlecrest", "Real awesome game", "Try it https://example.org"));
    // The title is left out of the clipboard text; subject and text are joined by a line break.
    EXPECT_EQ(board, "Real awesome game\nTry it https://example.org");
    links.clipboard = [](const std::string&) { return false; };
    EXPECT_FALSE(links.share("a", "b", "c"));
}

// The program is started directly: shell words in an argument stay part of that argument.
TEST(LinkSpawn, StartsTheProgramWithoutAShell) {
    test::TempDir dir;
    // If a shell saw this name, it would split it at the semicolon and run the touch commands
    // inside, leaving several files. Passed as one argument, it makes a single file with this odd
    // name, which the count below confirms.
    const std::filesystem::path made = dir.path() / "a;touch pwned $(touch pwned2)";
    ASSERT_TRUE(LinkService::spawn({"touch", made.string()}));
    // The spawn call may return before the program has done its work, so the file is polled for,
    // up to 200 times 10 ms, about 2 s.
    for (int i = 0; i < 200 && !std::filesystem::exists(made); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(made));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
    // A program that cannot be started has to be reported by the return value, because open relies
    // on such a result to log the failure.
    EXPECT_FALSE(LinkService::spawn({"/no/such/opener", "https://example.org"}));
}

}  // namespace
}  // namespace bc
