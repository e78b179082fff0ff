/*
 * Puts a full-screen picture promoting another game on screen and takes it off, noting this in the
 * shared custom_ins_started flag. Show_Custom_Interstitial checks that it may show, has pick_game
 * choose an index, lets take_over_catalogue_game replace the preset there, then swaps the banner
 * for the picture. The index stays in random_number_for_links, where open_game finds it to open
 * the matching link. open_game and open_privacy both close through UI_Close_btn, which asks for
 * the banner again.
 */
#include "ads/Custom_Interstitial.h"

#include "ads/BannerManager.h"
#include "ads/custom_interstitial_hook.h"
#include "ads/promoted_games.h"
#include "ads/store_link.h"
#include "menus/links.h"
#include "platform/input/device.h"
#include "platform/services/ad_mediation.h"

namespace bc {

namespace {

// With every picture downloaded, any of the first four is shown at random.
constexpr int all_pictures_downloaded = 5;

}  // namespace

void Custom_Interstitial::awake() {
    custom_ins_started = false;
    hide_picture();
}

void Custom_Interstitial::on_enable() {
    // Only the first enabling copies the catalogue's number; later ones keep the index stored for
    // the last picture shown.
    if (!enabled_once_) {
        enabled_once_ = true;
        random_number_for_links = Get_Data_From_Server::inst_random_no;
    }
    server_obj = find_catalogue(world());
    AdMediation* ads = world().service<AdMediation>();
    if (!ads) return;
    // While enabled, the world's one hook shows this placement when the package asks.
    world().system<CustomInterstitialHook>().subscribe_to(*ads);
    if (!ads->can_show_ads()) hide_picture();
}

void Custom_Interstitial::on_disable() {
    // Gone with its scene, it is no longer on screen.
    if (Image* picture = inst_bg.get(); picture && picture->object().active_self()) custom_ins_started = false;
}

bool Custom_Interstitial::on_screen(const World& world) {
    for (const Custom_Interstitial* placement : world.find_all<Custom_Interstitial>()) {
        if (const Image* picture = placement->inst_bg.get(); picture && picture->object().active_in_hierarchy()) return true;
    }
    return false;
}

void Custom_Interstitial::Show_Custom_Interstitial() {
    const AdMediation* ads = world().service<AdMediation>();
    // A player who paid to remove ads sees no cross-promotion either.
    if (!placements_may_show(world()) || (ads && !ads->can_show_ads())) {
        hide_picture();
        return;
    }
    set_shown(TimerImageObj, true);
    const int n = pick_game();
    random_number_for_links = n;
    if (server_obj) {
        take_over_catalogue_game(n);
        world().send_message(server_obj->object(), "Push_Ad_Data"_msg, std::string("home"), false);
    }
    custom_ins_started = true;
    BannerManager::instance(world()).Hide_Banner();
    if (Image* picture = inst_bg.get()) {
        picture->object().set_active(true);
        picture->picture = inst_images[static_cast<std::size_t>(n)];
    }
}

// The counter is also the last filled slot of the catalogue. With 3 pictures downloaded n is 3 and
// both arrays grow to at least 4 entries; with none n is 0. Growing them here is what lets
// Show_Custom_Interstitial and take_over_catalogue_game index with n unchecked.
int Custom_Interstitial::pick_game() {
    int n = Get_Data_From_Server::inst_counter;
    if (n == all_pictures_downloaded) n = world().random().range(1, all_pictures_downloaded);
    n = std::max(n, 0);
    // The placement's own arrays hold every game the catalogue may name.
    const auto size = static_cast<std::size_t>(n) + 1;
    if (inst_images.size() < size) inst_images.resize(size);
    if (links.size() < size) links.resize(size);
    return n;
}

// Link and picture are replaced together or not at all, so that a new picture is not paired with
// an old link.
void Custom_Interstitial::take_over_catalogue_game(int n) {
    const std::string link = server_obj->get_inst_link(n);
    std::shared_ptr<Picture> picture = server_obj->get_inst_image(n);
    if (link.empty() || !picture || !promotes_another_game(link, world().system<Device>().package_id)) return;
    links[static_cast<std::size_t>(n)] = link;
    inst_images[static_cast<std::size_t>(n)] = std::move(picture);
}

void Custom_Interstitial::open_game() {
    // A negative number turns into a huge one in this cast, so the one comparison below rejects
    // both ends.
    const auto n = static_cast<std::size_t>(random_number_for_links);
    if (n < links.size()) open_promoted_game(world(), links[n]);
    UI_Close_btn();
}

void Custom_Interstitial::UI_Close_btn() {
    custom_ins_started = false;
    BannerManager::instance(world()).Show_Banner();
    hide_picture();
}

// Unlike UI_Close_btn, this does not ask for the banner again.
void Custom_Interstitial::close_btn() {
    custom_ins_started = false;
    hide_picture();
}

void Custom_Interstitial::open_privacy() {
    links::open(world(), privacy_page);
    UI_Close_btn();
}

void Custom_Interstitial::hide_picture() {
    if (Image* picture = inst_bg.get()) picture->object().set_active(false);
}

}  // namespace bc
