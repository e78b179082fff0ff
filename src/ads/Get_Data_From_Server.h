#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/catalogue_config.h"
#include "platform/engine/world.h"
#include "platform/services/http_client.h"
#include "platform/services/jpeg_picture.h"
#include "platform/ui/picture.h"

namespace bc {

// Picture orientation of the interstitial catalogue.
enum class screen_type { landscape = 0, potrait = 1 };

// Downloads, once per process, the cross-promotion catalogue from the publisher's servers (the
// interstitial games' links and pictures, the icon games' ids, links, names and icons) and
// looks up the device's country. Lives on the persistent object tagged "ads_obj". Every list
// is indexed from 1; an entry the server did not deliver, or that failed its checks, stays
// empty. Each download is a timed sequence of its own: a failure ends only that one, is
// logged, and shows nothing.
class Get_Data_From_Server : public Behaviour {
    BC_BEHAVIOUR(Get_Data_From_Server, Behaviour)

public:
    screen_type screen_type_is = screen_type::landscape;
    account_type account_nature_is = account_type::local_account;
    // This build's account: an index into `accounts`.
    int account_is = 0;
    int total_inst_ads = 8;
    int how_many_inst_games_have_to_fetch = 4;
    int total_native_ads = 5;
    // Hosts and accounts, from configuration; with no host the downloads from it are not made.
    catalogue_servers servers;
    std::vector<publisher_account> accounts;
    PictureLimits picture_limits;

    std::string my_package_id;
    std::string account_name_is;
    std::string inst_images_account_string;
    std::string inst_links_account_string;
    std::string native_links_account_string;
    std::string native_images_account_string;

    std::vector<std::string> inst_links;
    std::vector<std::shared_ptr<Picture>> Inst_images;
    std::vector<std::string> top_new_games_links;
    std::vector<std::string> native_game_id;
    std::vector<std::string> native_game_id_part1;
    std::vector<std::string> native_game_id_part2;
    std::vector<std::string> native_links;
    std::vector<std::string> native_names;
    std::vector<std::shared_ptr<Picture>> native_images;

    static inline int inst_random_no = 0;
    static inline int inst_counter = 0;
    static inline int native_random_no = 0;
    static inline int native_counter = 0;

    std::string get_inst_link(int temp) const;
    std::shared_ptr<Picture> get_inst_image(int temp) const;
    std::string get_me_random_inst_link();
    // Fetches the next interstitial picture, until `how_many_inst_games_have_to_fetch` are in.
    void check_more_inst_images();

    // A game id's two path parts: a-b-c-d-e gives a-b and c-d.
    static std::pair<std::string, std::string> split_game_id(std::string_view id);

    void start() override;
    void on_disable() override;

private:
    void compute_addresses();
    std::string server_root(account_type server) const;
    std::string inst_picture_address(int game) const;
    std::string icon_address(int game, std::string_view extension) const;
    HttpClient& http();
    void log(const std::string& line);
    // Waits for a GET of `url`; logs the outcome with `what` names.
    Task download(std::string url, std::string what, std::shared_ptr<const HttpRequest>& answer);
    std::shared_ptr<Picture> decoded(const HttpRequest& answer, const std::string& what);

    Task country_lookup();
    Task fetch_top_new_games();
    Task fetch_inst_links();
    Task fetch_inst_picture(std::string url);
    Task fetch_native_games();
    Task fetch_native_details();
    Task fetch_native_icons();

    std::string inst_base_;
};
BC_MESSAGES(Get_Data_From_Server, BC_HANDLER(Get_Data_From_Server, check_more_inst_images))

}  // namespace bc
