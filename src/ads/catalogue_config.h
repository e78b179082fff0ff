#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bc {

// Which of the publisher's two servers an account's catalogue is on.
enum class account_type { local_account = 0, global_account = 1 };

// The hosts of the cross-promotion downloads, each a root https address ending in "/", or
// empty when not configured (then nothing is asked of it). `ca_file`, when set, holds the
// certificates to trust for them instead of the system's (the development server).
struct catalogue_servers {
    std::string local_server;
    std::string global_server;
    std::string geo_ip_service;
    std::string ca_file;
};

// One of the publisher's accounts: its code prefixes the analytics events.
struct publisher_account {
    std::string name;
    std::string code;
    account_type server = account_type::local_account;
};

struct publisher_accounts {
    std::vector<publisher_account> accounts;
    int build_account = 0;  // the index of this build's account
};

inline constexpr const char* servers_file_name = "servers.json";
inline constexpr const char* publisher_accounts_file_name = "publisher_accounts.json";

// Read from data/servers.json or a file of the same shape; a relative "ca_file" counts from
// the file's folder. Throw std::runtime_error naming the file and what is wrong with it.
catalogue_servers load_catalogue_servers(const std::filesystem::path& file);
publisher_accounts load_publisher_accounts(const std::filesystem::path& file);

// A game id or package id may become a part of a download's path: letters, digits, ".", "_"
// and "-" only, and no "..".
bool is_safe_path_part(std::string_view text);
// An absolute http or https address with a host and no spaces or control characters.
bool is_web_link(std::string_view text);

}  // namespace bc
