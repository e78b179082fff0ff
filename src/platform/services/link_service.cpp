/*
 * Checks link addresses, hands accepted ones to the launcher, and passes shared messages to the
 * clipboard. A link goes through acceptable first, which tests length, characters, scheme and host
 * in that order and stops at the first failure. With no launcher or clipboard set, the text is
 * logged and the call still reports success. The process ids that spawn records sit in one list
 * for the whole process, without a lock, so calls to spawn must not overlap.
 */
#include "platform/services/link_service.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"

extern char** environ;

namespace bc {

namespace {

constexpr std::size_t longest_url = 2048;

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Refuses bytes up to 0x20 (space, tab, line breaks) and 0x7F. Bytes from 0x80 up pass, so UTF-8
// text in an address is accepted.
bool plain_characters(std::string_view url) {
    return std::none_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7F;
    });
}

// The scheme before the first ':', when it is a well-formed one; empty otherwise.
std::string scheme_of(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    const std::string_view scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
    const bool good = std::all_of(scheme.begin(), scheme.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
    return good ? lower(scheme) : std::string();
}

// "//host..." after the scheme, with a host that is not empty (after any user part).
bool has_host(std::string_view rest) {
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' ends the user part, so "shop@evil:1@host" is judged by "host".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty()) return false;
    // A bracketed host runs through its ']', so "[::1]:80" gives "[::1]" and the colons inside
    // don't cut it short. With no ']' the npos + 1 wraps to 0 and the host is empty, hence
    // refused, as is ":80".
    const std::string_view host = authority.substr(0, authority[0] == '[' ? authority.find(']') + 1 : authority.find(':'));
    return !host.empty() && host != "[]";
}

// Openers started so far; each is collected once it has ended, without waiting for it.
std::vector<pid_t>& started_openers() {
    static std::vector<pid_t> pids;
    return pids;
}

void reap_finished_openers() {
    auto& pids = started_openers();
    // WNOHANG gives 0 while the opener still runs, which keeps it listed. Its pid (now collected)
    // or -1 (nothing to collect) drops it.
    std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

void LinkService::allow_store_scheme(std::string scheme) { store_schemes_.insert(lower(scheme)); }

bool LinkService::acceptable(std::string_view url) const {
    if (url.empty() || url.size() > longest_url || !plain_characters(url)) return false;
    const std::string scheme = scheme_of(url);
    if (scheme != "http" && scheme != "https" && !store_schemes_.count(scheme)) return false;
    // Lowering the scheme keeps its length, so size + 1 skips exactly the scheme and its ':' in
    // the address as written.
    return has_host(url.substr(scheme.size() + 1));
}

bool LinkService::open(const std::string& url) {
    if (!acceptable(url)) {
        log_.write("link refused: \"" + url + "\"");
        return false;
    }
    if (!launcher) {
        log_.write("open link: " + url);
        return true;
    }
    if (!launcher({opener_program, url})) {
        log_.write("cannot start " + std::string(opener_program) + " for " + url);
        return false;
    }
    return true;
}

bool LinkService::share(const std::string& title, const std::string& subject, const std::string& text) {
    const std::string message = subject + "\n" + text;
    if (!clipboard) {
        log_.write("share: " + title + " | " + subject + " | " + text);
        return true;
    }
    if (!clipboard(message)) {
        log_.write("share: the clipboard refused the message");
        return false;
    }
    return true;
}

bool LinkService::spawn(const std::vector<std::string>& argv) {
    reap_finished_openers();
    std::vector<char*> args;
    // The pointers borrow from argv's strings, which outlive the call; the cast is there because
    // posix_spawnp takes non-const char pointers.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // The error comes back as the return value, not through errno. Success means the program
    // started, not that it managed to open the address.
    if (failed != 0) return false;
    started_openers().push_back(pid);
    return true;
}

}  // namespace bc
