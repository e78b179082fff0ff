#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/links.h"

namespace bc {

// A bad store address file: the message names the file and the field.
class StoreLinksError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store addresses of data/store_links.json: every field of `links` and the store page of
// one of the publisher's games by package id.
struct StoreLinksConfig {
    game_for plate_form = game_for::android;
    std::string android_app_link, android_more_games, amazon_app_link, amazon_more_games;
    std::string ios_rate_app, ios_more_app, ios_app_address, android_details_address;
    std::string publisher_page, privacy_page;
    std::vector<std::string> store_schemes;
};

// Throws StoreLinksError when the file cannot be read, is not JSON, or a field is missing,
// of the wrong type or unknown.
StoreLinksConfig load_store_links(const std::filesystem::path& file);
std::filesystem::path default_store_links_file();

}  // namespace bc
