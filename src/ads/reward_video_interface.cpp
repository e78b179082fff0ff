/*
 * Shows an offer while a rewarded video is ready, plays it on a press and pays from the callback.
 * Waking and enabling both run the readiness check, and the video's answer arrives later in
 * CompleteMethod. The two reward flags are independent, so with both set one video sends the coin
 * message and also pays the panel coins.
 */
#include "ads/reward_video_interface.h"

#include "platform/input/device.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/settings_store.h"

namespace bc {

SettingsStore& reward_video_interface::store() {
    return world().require_service<SettingsStore>("reward_video_interface needs the settings store");
}

void reward_video_interface::awake() { show_when_ready(); }

void reward_video_interface::on_enable() { show_when_ready(); }

// Off phones the scene decides whether the offer is shown.
void reward_video_interface::show_when_ready() {
    if (!world().system<Device>().on_phone()) return;
    const AdMediation* ads = world().service<AdMediation>();
    // A missing ad service counts as no video ready and hides the offer.
    object().set_active(ads && ads->rewarded_video_ready());
}

void reward_video_interface::double_coins_pressed() {
    // The double-coins offer goes before the video is requested, and nothing here brings it back
    // if the video is not completed.
    if (is_double_coins) object().set_active(false);
    AdMediation* ads = world().service<AdMediation>();
    if (!ads) return;
    // The offer may be gone by the time the video ends (the scene changed under it).
    ads->show_rewarded_video([self = ref<reward_video_interface>()](bool completed, const std::string& advertiser) {
        if (reward_video_interface* offer = self.get()) offer->CompleteMethod(completed, advertiser);
    });
}

void reward_video_interface::CompleteMethod(bool completed, const std::string&) {
    if (!completed) return;
    if (is_double_coins) {
        if (Object* mission = world().find_with_tag("ingamegui")) {
            world().send_message(*mission, "reward_video_add_coins"_msg, {}, false);
        }
        object().set_active(false);
    }
    if (is_any_panel_to_enable) pay_coins();
}

void reward_video_interface::pay_coins() {
    set_shown(panel_to_enable_for_reward, true);
    const int coins = random_coins_or_not ? world().random().range(random_range_start, random_range_end)
                                          : how_much_coins_to_give;
    // The text and the stored total use the same draw, so the player is paid what the panel shows.
    set_text(coins_text, std::to_string(coins));
    store().add_int("total_coins", coins);
}

void reward_video_interface::panel_close_button() {
    object().set_active(false);
    set_shown(panel_to_enable_for_reward, false);
}

}  // namespace bc
