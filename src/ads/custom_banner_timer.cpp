/*
 * Runs the cross-promotion banner as a timed sequence that shows a game, waits and repeats.
 * Enabling subscribes to the coordinator's show and hide events, which start and stop that
 * sequence. Each start passes through on_btn_banner, which checks permission again, and each stop
 * through stop_and_hide, so the sequence and the banner's visibility change together.
 */
#include "ads/custom_banner_timer.h"

#include "ads/BannerManager.h"
#include "ads/promoted_games.h"
#include "platform/input/device.h"
#include "platform/services/ad_mediation.h"

namespace bc {

void custom_banner_timer::awake() {
    object().set_tag("custom_banner_timer");
    if (can_show_ads()) {
        on_btn_banner();
    } else {
        stop_and_hide();
    }
}

void custom_banner_timer::on_enable() {
    server_script = find_catalogue(world());
    // The callbacks capture this object, so on_disable must drop both subscriptions with the ids
    // kept here.
    hide_hook_ = BannerManager::On_Hide_Custom_Banner.subscribe([this] { close_btn_banner(); });
    show_hook_ = BannerManager::On_Show_Custom_Banner.subscribe([this] { on_btn_banner(); });
    // A network banner already on screen has the place, so the rotation does not start over it.
    if (!can_show_ads() || network_banner_on_screen()) {
        stop_and_hide();
    } else {
        on_btn_banner();
    }
    if (enabled_once_) return;
    enabled_once_ = true;
    if (!placements_may_show(world())) {
        stop_and_hide();
    } else {
        // Taken over once: icons that arrive later wait for the next scene's banner.
        take_over_catalogue_icons();
    }
}

void custom_banner_timer::on_disable() {
    BannerManager::On_Hide_Custom_Banner.unsubscribe(hide_hook_);
    BannerManager::On_Show_Custom_Banner.unsubscribe(show_hook_);
    hide_hook_ = show_hook_ = 0;
}

void custom_banner_timer::on_btn_banner() {
    // A player who paid to remove ads sees no cross-promotion either.
    if (!placements_may_show(world()) || !can_show_ads()) {
        stop_and_hide();
        return;
    }
    // Ends the earlier rotation first; otherwise a repeated show request would leave two sequences
    // changing the same banner.
    if (rotation_) stop_sequence(rotation_);
    rand = random_game();
    rotation_ = start_sequence(rotate());
}

void custom_banner_timer::close_btn_banner() { stop_and_hide(); }

Task custom_banner_timer::rotate() {
    for (;;) {
        if (Object* banner = banner_obj.get()) {
            // Repeated on every pass, so a banner hidden elsewhere returns at the next change of
            // game.
            banner->set_active(true);
        } else {
            log_missing_banner();
        }
        show_random_game();
        co_await wait_real_seconds{rotation_seconds};
    }
}

void custom_banner_timer::stop_and_hide() {
    if (rotation_) stop_sequence(rotation_);
    // Clearing the handle marks that nothing is running, which makes a second call harmless.
    rotation_.reset();
    if (Object* banner = banner_obj.get()) {
        banner->set_active(false);
    } else {
        log_missing_banner();
    }
}

bool custom_banner_timer::can_show_ads() const {
    const AdMediation* ads = world().service<AdMediation>();
    // With no mediation service ads count as allowed and no network banner is reported, so
    // cross-promotion can still run.
    return !ads || ads->can_show_ads();
}

bool custom_banner_timer::network_banner_on_screen() const {
    const AdMediation* ads = world().service<AdMediation>();
    return ads && ads->banner_on_screen();
}

void custom_banner_timer::log_missing_banner() const {
    if (world().system<Device>().development_build) world().log().write("Banner obj not assigned");
}

}  // namespace bc
