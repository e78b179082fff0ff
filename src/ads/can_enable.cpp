/*
 * Hides its object on enabling according to the release flag, the stored "RemoveAds" value and the
 * button's kind.
 */
#include "ads/can_enable.h"

#include "ads/read_date.h"
#include "platform/services/settings_store.h"

namespace bc {

bool can_enable::ads_removed() {
    const SettingsStore* store = world().service<SettingsStore>();
    // Without a settings store, ads count as not removed.
    return store && store->get_int("RemoveAds") == 1;
}

void can_enable::on_enable() {
    if (is_remove_button) {
        if (ads_removed()) object().set_active(false);
        return;
    }
    // A language button passes both this test and the one in disable_obj.
    if (!can_show_without_date && !read_date::dev_release && !is_language_changer_button) {
        object().set_active(false);
        return;
    }
    disable_obj();
}

void can_enable::disable_obj() {
    if (ads_removed() && !is_language_changer_button) object().set_active(false);
}

}  // namespace bc
