#include "ads/BannerManager.h"

#include "platform/services/ad_mediation.h"

namespace bc {

BannerManager& BannerManager::instance(World& world) {
    // A manager of another world (tests run several in turn) is not this world's.
    if (BannerManager* live = instance_.get(); live && &live->world() == &world) return *live;
    Object& holder = world.create("Banner Manager");
    holder.keep_across_scenes();
    BannerManager& made = holder.add<BannerManager>();
    instance_ = made.ref<BannerManager>();
    return made;
}

void BannerManager::Show_Banner() {
    AdMediation* ads = world().service<AdMediation>();
    if (ads && ads->banner_on_screen()) return;
    On_Show_Custom_Banner.call();
    if (ads) ads->show_banner();
    // Started after the request, so that a network banner there at once takes over at once.
    stop_waiting();
    waiting_ = start_sequence(hand_over_to_network_banner());
}

void BannerManager::Hide_Banner() {
    // No banner is wanted any more, so there is nothing to hand over to.
    stop_waiting();
    On_Hide_Custom_Banner.call();
    if (AdMediation* ads = world().service<AdMediation>()) ads->hide_banners();
}

Task BannerManager::hand_over_to_network_banner() {
    for (;;) {
        const AdMediation* ads = world().service<AdMediation>();
        if (ads && ads->banner_on_screen()) break;
        co_await next_frame{};
    }
    On_Hide_Custom_Banner.call();
}

void BannerManager::stop_waiting() {
    if (waiting_) stop_sequence(waiting_);
    waiting_.reset();
}

}  // namespace bc
