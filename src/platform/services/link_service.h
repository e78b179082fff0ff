#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bc {

class Log;

// The platform's link opener and share sheet. A link is opened only when it is a whole,
// plain address: http, https or one of the store schemes the game's configuration names,
// with a host and no spaces or control characters. In the window the desktop's opener
// (xdg-open) is started with the address as its one argument, never through a shell; in
// headless runs the address is only logged. Sharing copies the message to the clipboard,
// the desktop's stand-in for a phone's share sheet.
class LinkService {
public:
    // Starts a program with these arguments (argv[0] is the program); returns whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    // Puts text on the clipboard; returns whether it did.
    using Clipboard = std::function<bool(const std::string& text)>;

    static constexpr const char* opener_program = "xdg-open";

    explicit LinkService(Log& log) : log_(log) {}

    // Store schemes ("market", "amzn", ...) the configuration allows beside http and https.
    void allow_store_scheme(std::string scheme);
    bool acceptable(std::string_view url) const;

    // Opens the address; false when it was refused or the opener could not start.
    bool open(const std::string& url);
    // Shares the three texts; false when nothing reached the clipboard.
    bool share(const std::string& title, const std::string& subject, const std::string& text);

    // Empty: the address is logged and nothing is started (headless runs).
    Launcher launcher;
    // Empty: the message is logged only (headless runs).
    Clipboard clipboard;

    // Starts argv[0], found on PATH, detached from the game: no shell, and none of the game's
    // open files (the settings database, the data directory's lock) handed to it.
    static bool spawn(const std::vector<std::string>& argv);

private:
    Log& log_;
    std::set<std::string> store_schemes_;
};

}  // namespace bc
