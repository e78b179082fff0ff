/*
 * Turns the buy buttons of a panel into messages to the object tagged "ads_obj", and shows the
 * coins and the price of each pack. Each buy handler ends in request_pack, which names this panel
 * as the object to call back before it asks for the pack. assign_values shows the stored values at
 * once and then asks for them again. set_pack only stores an answer, so show_pack_values has to
 * run after it for the labels to change.
 */
#include "menus/nec_selection.h"

#include "platform/media/camera.h"

namespace bc {

namespace {

const char* const pack_log[nec_selection::packs] = {"pack one",   "pack two",   "pack three",
                                                     "pack fourth", "pack fifth", "pack sixth"};

}  // namespace

void nec_selection::click() {
    if (Camera* camera = Camera::main(world())) world().send_message(camera->object(), "Click"_msg, {}, false);
}

Object* nec_selection::find_ads_obj() {
    if (!ads_obj) {
        if (Object* ads = world().find_with_tag("ads_obj")) ads_obj = ads->ref();
    }
    return ads_obj.get();
}

void nec_selection::request_pack(int n) {
    world().log().write(pack_log[n - 1]);
    Object* ads = find_ads_obj();
    if (!ads) return;
    // The callback object goes first, so the answer to the purchase finds this panel. For n = 2
    // the next message is "buy_cash_pack_2".
    world().send_message(*ads, "get_callback_gameobject"_msg, object().ref(), false);
    world().send_message(*ads, Msg("buy_cash_pack_" + std::to_string(n)), {}, false);
}

void nec_selection::ok_pressed() {
    object().set_active(false);
    click();
}

void nec_selection::set_prev_panel(Object* panel) { prev_panel = panel ? panel->ref() : ObjectRef{}; }

void nec_selection::set_pack(int n, int coins, const std::string& price) {
    const auto i = static_cast<std::size_t>(n - 1);
    // Packs may arrive in any order: pack 3 on an empty list grows it to three entries, the first
    // two being 0.
    if (coins_count.size() <= i) coins_count.resize(i + 1);
    if (buy_prices.size() <= i) buy_prices.resize(i + 1);
    coins_count[i] = coins;
    buy_prices[i] = price;
}

void nec_selection::show_pack_values() {
    for (std::size_t i = 0; i < pack_coins_text_fields.size() && i < coins_count.size(); ++i) {
        if (Text* t = pack_coins_text_fields[i].get()) t->text = std::to_string(coins_count[i]);
    }
    for (std::size_t i = 0; i < pack_price_text_fields.size() && i < buy_prices.size(); ++i) {
        if (Text* t = pack_price_text_fields[i].get()) t->text = buy_prices[i];
    }
}

// The service answers "get_values_of_coins" to the panel that asked last.
void nec_selection::assign_values() {
    show_pack_values();
    if (Object* ads = find_ads_obj()) {
        world().send_message(*ads, "get_callback_gameobject"_msg, object().ref(), false);
        world().send_message(*ads, "get_values_of_coins"_msg, {}, false);
    }
}

}  // namespace bc
