/*
 * Downloads the cross-promotion catalogue, its links, pictures, icons and names, into lists that
 * other code reads by game or slot number, and stores the player's country. start sizes the lists,
 * works out the addresses and starts one sequence per download; each waits in download, checks the
 * answer and fills its entries. The icon game list comes first in its own chain, since the details
 * and icon addresses are built from its ids. Entry 0 is left unused by the downloads. An empty
 * address means there is nothing to fetch, and a failed download leaves the entries as they were.
 */
#include "ads/Get_Data_From_Server.h"

#include <tuple>

#include "platform/input/device.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

// The icon chain asks for this many icons, wrapping round the icon games.
constexpr int icon_requests = 5;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The pieces of `text` between any of `separators`, each without the spaces around it;
// empty pieces are dropped.
std::vector<std::string> pieces(std::string_view text, std::string_view separators) {
    std::vector<std::string> out;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        // Without a further separator the piece runs to the end of the text, and begin then
        // becomes size + 1, which ends the loop. After a trailing separator begin equals the size,
        // still a valid start for substr, and gives an empty piece.
        std::size_t end = text.find_first_of(separators, begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(begin, end - begin);
        while (!piece.empty() && is_space(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && is_space(piece.back())) piece.remove_suffix(1);
        // Dropping empty pieces moves the later ones forward: "a,,c" gives "a" and "c", with "c"
        // at index 1.
        if (!piece.empty()) out.emplace_back(piece);
        begin = end + 1;
    }
    return out;
}

// Copies up to `count` pieces to entries 1 .. count of a list of count + 1; missing ones stay empty.
std::vector<std::string> indexed_from_one(const std::vector<std::string>& list, int count) {
    // A count of zero or less still gives a list with entry 0. Pieces beyond the count are left
    // out.
    std::vector<std::string> out(static_cast<std::size_t>(std::max(count, 0)) + 1);
    for (std::size_t i = 1; i < out.size() && i <= list.size(); ++i) out[i] = list[i - 1];
    return out;
}

// The part of `id` from `from` up to its second hyphen (dropped), the first one kept; moves
// `from` past the dropped hyphen, or to the end.
std::string id_part(std::string_view id, std::size_t& from) {
    std::string part;
    bool hyphen_met = false;
    while (from < id.size()) {
        const char c = id[from++];
        if (c == '-') {
            if (hyphen_met) return part;
            hyphen_met = true;
        }
        part += c;
    }
    return part;
}

// Turns a missing entry into an empty string or a null picture, so that callers test for one thing
// whether the index is out of range or the entry was not filled.
template <class T>
T entry_or(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return T{};
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

// Both calls share `from`, so the second goes on where the first stopped. "aa-bb-cc-dd" gives
// "aa-bb" and "cc-dd"; "aa-bb" gives "aa-bb" and an empty second part; anything after a fourth
// hyphen is lost.
std::pair<std::string, std::string> Get_Data_From_Server::split_game_id(std::string_view id) {
    std::size_t from = 0;
    std::string first = id_part(id, from);
    std::string second = id_part(id, from);
    return {std::move(first), std::move(second)};
}

// At the first frame rather than on creation, so that the scene builder's settings are in
// whether or not the object was made inside a scene build.
void Get_Data_From_Server::start() {
    // Must come before compute_addresses, which puts the package id into the address of the icon
    // game list.
    my_package_id = world().system<Device>().package_id;
    object().set_tag("ads_obj");
    compute_addresses();
    object().keep_across_scenes();

    // One more than the count, because games and slots are numbered from 1. The lists must have
    // their size before the sequences below start, since most of those write by index without a
    // check.
    const auto sized = [](int count) { return static_cast<std::size_t>(std::max(count, 0)) + 1; };
    inst_links.assign(sized(how_many_inst_games_have_to_fetch), {});
    Inst_images.assign(sized(how_many_inst_games_have_to_fetch), nullptr);
    top_new_games_links.assign(sized(total_inst_ads), {});
    for (auto* list : {&native_game_id, &native_game_id_part1, &native_game_id_part2, &native_links, &native_names}) {
        list->assign(sized(total_native_ads), {});
    }
    native_images.assign(sized(total_native_ads), nullptr);
    inst_counter = 0;
    native_counter = 0;
    native_random_no = 1;

    start_sequence(country_lookup());
    start_sequence(fetch_native_games());
    start_sequence(fetch_top_new_games());
    // The upper bound is exclusive, so 6 games give a number from 1 to 6. Chosen before the
    // fetches below, as both the picture address and the order of the links depend on it.
    inst_random_no = total_inst_ads > 0 ? world().random().range(1, total_inst_ads + 1) : 0;
    inst_images_account_string = inst_picture_address(inst_random_no);
    start_sequence(fetch_inst_links());
    start_sequence(fetch_inst_picture(inst_images_account_string));
}

// Ends the waiting downloads too, so an answer that comes later is not stored.
void Get_Data_From_Server::on_disable() { stop_all_sequences(); }

std::string Get_Data_From_Server::get_inst_link(int temp) const { return entry_or(inst_links, temp); }

std::shared_ptr<Picture> Get_Data_From_Server::get_inst_image(int temp) const { return entry_or(Inst_images, temp); }

// Draws from entry 1 upwards, so a list with entry 0 alone has nothing to offer. The result may
// also be empty when the catalogue has not arrived or the drawn link was refused.
std::string Get_Data_From_Server::get_me_random_inst_link() {
    const int size = static_cast<int>(top_new_games_links.size());
    if (size < 2) return {};
    return top_new_games_links[static_cast<std::size_t>(world().random().range(1, size))];
}

// Asks for one more picture, that of the next game in turn. With 6 games, number 6 is set to 0 and
// then raised to 1. Does nothing once inst_counter shows that all wanted pictures are in.
void Get_Data_From_Server::check_more_inst_images() {
    compute_addresses();
    if (inst_counter >= how_many_inst_games_have_to_fetch || total_inst_ads <= 0) return;
    if (inst_random_no >= total_inst_ads) inst_random_no = 0;
    inst_random_no += 1;
    inst_images_account_string = inst_picture_address(inst_random_no);
    start_sequence(fetch_inst_picture(inst_images_account_string));
}

// The interstitial addresses follow the server as it stands; applying the account then moves
// every later address, and the icon list, to the account's server.
void Get_Data_From_Server::compute_addresses() {
    // Read before the account below is applied, while icon_root is read after it. With the global
    // server set and a local account chosen, the first call gives global interstitial addresses
    // and a local icon list; the next call gives local ones for both. Swapping the steps would
    // move the first interstitial addresses.
    const std::string root = server_root(account_nature_is);
    const bool landscape = screen_type_is == screen_type::landscape;
    inst_base_ = root.empty() ? std::string() : root + (landscape ? "inst/" : "potrait/inst/");
    inst_links_account_string = inst_base_.empty() ? std::string() : inst_base_ + "inst_links.html";
    // An account number outside the list leaves the name and server as they are.
    if (account_is >= 0 && static_cast<std::size_t>(account_is) < accounts.size()) {
        const publisher_account& account = accounts[static_cast<std::size_t>(account_is)];
        account_name_is = account.code;
        account_nature_is = account.server;
    }
    const std::string icon_root = server_root(account_nature_is);
    native_links_account_string = icon_root.empty() ? std::string() : icon_root + my_package_id + "/links.html";
}

std::string Get_Data_From_Server::server_root(account_type server) const {
    return server == account_type::local_account ? servers.local_server : servers.global_server;
}

std::string Get_Data_From_Server::inst_picture_address(int game) const {
    return inst_base_.empty() ? std::string() : inst_base_ + std::to_string(game) + ".jpg";
}

// The second part of the id is the folder and the first part the file: "aa-bb-cc-dd" with ".jpg"
// gives the server root followed by "cc-dd/aa-bb.jpg". A game without an id gives an empty
// address, which the icon sequences pass over.
std::string Get_Data_From_Server::icon_address(int game, std::string_view extension) const {
    const std::string root = server_root(account_nature_is);
    const std::string part1 = entry_or(native_game_id_part1, game);
    if (root.empty() || part1.empty()) return {};
    return root + entry_or(native_game_id_part2, game) + "/" + part1 + std::string(extension);
}

HttpClient& Get_Data_From_Server::http() { return world().system<HttpClient>(); }

void Get_Data_From_Server::log(const std::string& line) { world().log().write("Get_Data_From_Server: " + line); }

// The address and description are taken by value so that the sequence owns them while it waits.
// `answer` refers to a local of the awaiting sequence, which stays alive until this one ends. It
// is set after a failure as well, so callers must check ok() before they use the body.
Task Get_Data_From_Server::download(std::string url, std::string what,
                                    std::shared_ptr<const HttpRequest>& answer) {
    auto request = http().get(url);
    // A named wait: GCC 12 destroys a temporary awaiter of a co_await twice, which a condition
    // holding a shared pointer does not survive.
    wait_until answered{[request] { return request->done(); }};
    co_await answered;
    if (request->ok()) {
        log("downloaded " + what + " " + url);
    } else {
        log(what + " " + url + " failed: " + request->error());
    }
    answer = std::move(request);
}

// Returns null when the bytes are not a picture within picture_limits; the reason goes to the log
// here, so callers need only drop the result.
std::shared_ptr<Picture> Get_Data_From_Server::decoded(const HttpRequest& answer, const std::string& what) {
    JpegPicture picture = decode_jpeg_picture(answer.body(), picture_limits, answer.url());
    if (!picture.picture) log(what + " " + answer.url() + " dropped: " + picture.error);
    return picture.picture;
}

Task Get_Data_From_Server::country_lookup() {
    if (servers.geo_ip_service.empty()) co_return;
    std::shared_ptr<const HttpRequest> answer;
    co_await download(servers.geo_ip_service + "json/", "the country lookup", answer);
    SettingsStore* store = world().service<SettingsStore>();
    if (!store) co_return;
    // A failed request stores a fixed country, while an answer that is too short leaves the stored
    // one untouched.
    if (!answer->ok()) {
        store->set_string("which_country", "Pakistan");
        co_return;
    }
    // Splitting at commas, colons and quotes makes the fifth piece the value of the second pair:
    // {"a":"b","c":"d"} gives {, a, b, c, d and }, so parts[4] is d. This holds only while the
    // values before it are not empty and contain no separator.
    const std::vector<std::string> parts = pieces(answer->body(), ",:\"");
    if (parts.size() < 5) {
        log("the country lookup's answer has no country");
        co_return;
    }
    store->set_string("which_country", parts[4]);
}

Task Get_Data_From_Server::fetch_top_new_games() {
    if (inst_links_account_string.empty()) co_return;
    std::shared_ptr<const HttpRequest> answer;
    co_await download(inst_links_account_string, "the interstitial catalogue", answer);
    if (!answer->ok()) co_return;
    std::vector<std::string> links = indexed_from_one(pieces(answer->body(), ","), total_inst_ads);
    for (std::string& link : links) {
        if (link.empty() || is_web_link(link)) continue;
        log("the interstitial catalogue holds a link that is not a web address: " + link);
        // Blanked rather than removed, so that the links after it keep their game numbers.
        link.clear();
    }
    top_new_games_links = std::move(links);
}

Task Get_Data_From_Server::fetch_inst_links() {
    if (inst_links_account_string.empty() || total_inst_ads <= 0) co_return;
    std::shared_ptr<const HttpRequest> answer;
    co_await download(inst_links_account_string, "the interstitial catalogue", answer);
    if (!answer->ok()) co_return;
    const std::vector<std::string> catalogue = pieces(answer->body(), ",\n");
    // Link j belongs to game ((inst_random_no - 1 + j - 1) mod total_inst_ads) + 1, as the pictures do.
    for (int j = 1; j <= how_many_inst_games_have_to_fetch; ++j) {
        // With 6 games and inst_random_no at 5, links 1, 2 and 3 come from positions 4, 5 and 0,
        // which are games 5, 6 and 1. The catalogue counts from 0 here, unlike the list that
        // fetch_top_new_games builds.
        const int position = (inst_random_no - 1 + j - 1) % total_inst_ads;
        const std::string link = entry_or(catalogue, position);
        if (!link.empty() && !is_web_link(link)) {
            log("the interstitial catalogue holds a link that is not a web address: " + link);
            continue;
        }
        inst_links[static_cast<std::size_t>(j)] = link;
    }
}

Task Get_Data_From_Server::fetch_inst_picture(std::string url) {
    if (url.empty()) co_return;
    std::shared_ptr<const HttpRequest> answer;
    co_await download(url, "the interstitial picture", answer);
    if (!answer->ok()) co_return;
    std::shared_ptr<Picture> picture = decoded(*answer, "the interstitial picture");
    if (!picture) co_return;
    // Two pictures asked for in quick succession may both arrive after the last slot filled.
    if (static_cast<std::size_t>(inst_counter) + 1 >= Inst_images.size()) co_return;
    // Slots fill in order of arrival, not by game number. Counting first keeps entry 0 unused and
    // makes inst_counter the index of the newest picture, which Custom_Interstitial relies on.
    // With 5 pictures wanted the list has 6 entries, and the check above stops at a counter of 5.
    inst_counter += 1;
    Inst_images[static_cast<std::size_t>(inst_counter)] = std::move(picture);
}

Task Get_Data_From_Server::fetch_native_games() {
    if (native_links_account_string.empty()) co_return;
    // The id is already part of the address, so it is checked before any request goes out.
    if (!is_safe_path_part(my_package_id)) {
        log("the package id " + my_package_id + " cannot be part of an address");
        co_return;
    }
    std::shared_ptr<const HttpRequest> answer;
    co_await download(native_links_account_string, "the icon game list", answer);
    if (!answer->ok()) co_return;
    std::vector<std::string> ids = indexed_from_one(pieces(answer->body(), ",\n"), total_native_ads);
    for (std::size_t i = 1; i < ids.size(); ++i) {
        if (ids[i].empty()) continue;
        if (!is_safe_path_part(ids[i])) {
            log("skipped the game id " + ids[i] + ": it cannot be part of an address");
            // The parts of a skipped id stay empty, so icon_address gives no address for it and
            // the other games keep their numbers.
            continue;
        }
        native_game_id[i] = ids[i];
        std::tie(native_game_id_part1[i], native_game_id_part2[i]) = split_game_id(ids[i]);
    }
    // Started only once every id is split, because both sequences build their addresses from the
    // two parts.
    start_sequence(fetch_native_details());
    start_sequence(fetch_native_icons());
}

// Fetches one game after another; a failure skips that game only. The first piece of the answer is
// the store link and the second the name, which is kept even when the link is refused.
Task Get_Data_From_Server::fetch_native_details() {
    for (int i = 1; i <= total_native_ads; ++i) {
        const std::string url = icon_address(i, ".html");
        if (url.empty()) continue;
        std::shared_ptr<const HttpRequest> answer;
        co_await download(url, "the icon game details", answer);
        if (!answer->ok()) continue;
        const std::vector<std::string> details = pieces(answer->body(), ",\n");
        const std::string link = entry_or(details, 0);
        if (is_web_link(link)) {
            native_links[static_cast<std::size_t>(i)] = link;
        } else if (!link.empty()) {
            log("the icon game details " + url + " hold a link that is not a web address: " + link);
        }
        native_names[static_cast<std::size_t>(i)] = entry_or(details, 1);
    }
}

// Continues from native_random_no, which start sets to 1. With 3 icon games the five requests go
// to games 1, 2, 3, 1 and 2; a repeated icon replaces the earlier one and still raises
// native_counter.
Task Get_Data_From_Server::fetch_native_icons() {
    for (int request = 1; request <= icon_requests; ++request) {
        if (request > 1) {
            // Worked out again before each further icon, so that a changed account or server
            // setting is followed from the next request on.
            compute_addresses();
            if (native_random_no == total_native_ads) native_random_no = 0;
            native_random_no += 1;
        }
        native_images_account_string = icon_address(native_random_no, ".jpg");
        // A game without an address still uses up one of the requests, so the loop ends even when
        // no game has an id.
        if (native_images_account_string.empty()) continue;
        std::shared_ptr<const HttpRequest> answer;
        co_await download(native_images_account_string, "the icon", answer);
        if (!answer->ok()) continue;
        if (std::shared_ptr<Picture> icon = decoded(*answer, "the icon")) {
            native_images[static_cast<std::size_t>(native_random_no)] = std::move(icon);
            native_counter += 1;
        }
    }
}

}  // namespace bc
