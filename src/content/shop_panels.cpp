/*
 * Builds the shop's object trees and the tagged catalogue object that carries the purchase
 * components. Each panel is a full-screen shade with a box on it, and the selection component sits
 * on the shade, where the buttons send their presses. The coin-pack panel has to exist before a
 * shop panel, which keeps a reference to it. Both panels are switched off as the last step, so the
 * caller gets a finished but hidden object.
 */
#include "content/shop_panels.h"

#include <string>

#include "analytics/Ads_Count_Analytics.h"
#include "ads/Get_Data_From_Server.h"
#include "content/widget_builders.h"
#include "menus/in_app_purchases.h"
#include "menus/nec_selection.h"
#include "menus/purchase_meta.h"
#include "menus/purchase_succeeded.h"
#include "menus/store_selection.h"
#include "platform/services/purchase_service.h"

namespace bc {

namespace {

const Colour shade{0.0f, 0.0f, 0.0f, 0.55f};

// One slot of a shop page. A price of 0 marks the slot as empty, and add_shop_panel makes no
// button for it.
struct Offer {
    int items;
    int price;
};

// Tab 0 armour, tab 1 medic packs (shown first), tab 2 air strikes.
const char* const tab_names[] = {"Armour", "Medic kits", "Air strikes"};
// Indexed by tab, like tab_names and tab_offers, so the three tables must keep the same order.
const char* const buy_handlers[] = {"buy_armour_pack", "buy_medic_pack", "buy_air_strike_pack"};
// Rows are tabs and columns are slots from left to right: tab_offers[1][2] is five medic kits for
// 600.
const Offer tab_offers[3][3] = {{{1, 325}, {0, 0}, {0, 0}}, {{1, 150}, {3, 400}, {5, 600}}, {{1, 200}, {3, 500}, {5, 750}}};

// Puts one offer on a page and binds its button to the shop with the button itself as the
// argument, so the handler can reach the purchase_meta on that same object. The price caption
// starts empty and is handed to the meta as text_label. Slot 2 starts at x = 40 + 540 = 580 and
// ends at 820, inside the page's 920.
void add_offer(World& world, Object& page, Object& shop, int tab, int i, const Offer& offer) {
    const Rect rect{40.0f + 270.0f * static_cast<float>(i), 20, 240, 200};
    Button& button = add_widget<Button>(world, "offer_" + std::to_string(i), rect, &page, palette::button);
    button.bind(shop, buy_handlers[tab], button.object().ref());
    const std::string what = tab == 0 ? "Armour" : std::to_string(offer.items) + " x " + tab_names[tab];
    add_label(world, "caption", {0, 10, 240, 90}, &button.object(), what, 26);
    Text& price = add_label(world, "price", {0, 110, 240, 70}, &button.object(), "", 34);
    purchase_meta& meta = button.object().add<purchase_meta>();
    meta.number_of_items = offer.items;
    meta.price = offer.price;
    meta.text_label = price.ref<Text>();
}

// The cross-promotion downloader, with the hosts and the build's account the program loaded.
void add_catalogue_downloader(World& world, Object& ads) {
    Get_Data_From_Server& catalogue = ads.add<Get_Data_From_Server>();
    // Both services are optional: without one, the component keeps its own defaults for those
    // fields.
    if (const auto* servers = world.service<catalogue_servers>()) catalogue.servers = *servers;
    if (const auto* publisher = world.service<publisher_accounts>()) {
        catalogue.accounts = publisher->accounts;
        catalogue.account_is = publisher->build_account;
    }
}

}  // namespace

Object& add_ads_obj(World& world) {
    // The tag is the search key, so a second call returns the first object and adds no component
    // twice.
    if (Object* existing = world.find_with_tag("ads_obj")) return *existing;
    Object& ads = world.create("ads_obj");
    ads.set_tag("ads_obj");
    ads.keep_across_scenes();
    ads.add<purchase_succeeded>();
    ads.add<in_app_purchases>();
    add_catalogue_downloader(world, ads);
    ads.add<Ads_Count_Analytics>();
    return ads;
}

Object& add_coin_pack_panel(World& world, Object& parent) {
    Object& cover = add_widget<Image>(world, "nec_panel", {0, 0, 1280, 800}, &parent, shade).object();
    Image& box = add_widget<Image>(world, "nec_panel_box", {190, 140, 900, 560}, &cover, palette::popup);
    nec_selection& packs = cover.add<nec_selection>();
    add_label(world, "nec_title", {0, 16, 900, 70}, &box.object(), "Coin packs", 40);
    // Indexed by pack from 0, so it needs at least nec_selection::packs entries, in pack order.
    const char* const handlers[] = {"buy_coins_pack_one",    "buy_coins_pack_two",   "buy_coins_pack_three",
                                    "buy_coins_pack_fourth", "buy_coins_pack_fifth", "buy_coins_pack_sixth"};
    for (int i = 0; i < nec_selection::packs; ++i) {
        // Three packs to a row: i = 4 falls in column 1, row 1, at x = 320, y = 270.
        const Rect rect{40.0f + 280.0f * static_cast<float>(i % 3), 100.0f + 170.0f * static_cast<float>(i / 3), 260, 150};
        Button& button = add_button(world, "pack_" + std::to_string(i + 1) + "_btn", rect, &box.object(), "", cover,
                                    handlers[i]);
        // Pushed in pack order, so entry i of both lists belongs to pack i + 1.
        packs.pack_coins_text_fields.push_back(add_label(world, "coins", {0, 10, 260, 70}, &button.object(), "", 34).ref<Text>());
        packs.pack_price_text_fields.push_back(add_label(world, "price", {0, 80, 260, 60}, &button.object(), "", 28).ref<Text>());
    }
    if (const PurchaseService* service = world.service<PurchaseService>()) {
        // Pack numbers start at 1 here, and products are matched by id, such as "coins_pack_3", so
        // their order in the service's list does not matter. A pack with no matching product gets
        // no set_pack call.
        for (int n = 1; n <= nec_selection::packs; ++n) {
            for (const PurchaseProduct& p : service->products()) {
                if (p.id == "coins_pack_" + std::to_string(n)) packs.set_pack(n, p.coins, p.price);
            }
        }
        packs.show_pack_values();
    }
    add_button(world, "nec_ok_btn", {350, 460, 200, 76}, &box.object(), "OK", cover, "ok_pressed");
    cover.set_active(false);
    return cover;
}

Object& add_shop_panel(World& world, const char* name, Object& parent, Object& coin_packs, const ObjectRef& loading,
                       const ObjectRef& weapon_panel) {
    Object& cover = add_widget<Image>(world, name, {0, 0, 1280, 800}, &parent, shade).object();
    cover.set_tag("store");
    Image& box = add_widget<Image>(world, std::string(name) + "_box", {140, 110, 1000, 620}, &cover, palette::popup);
    store_selection& shop = cover.add<store_selection>();
    shop.nec_panel = coin_packs.ref();
    shop.loading_panel = loading;
    shop.weapon_sel_panel = weapon_panel;
    add_label(world, "shop_title", {0, 10, 1000, 70}, &box.object(), "Shop", 44);
    for (int tab = 0; tab < 3; ++tab) {
        const Rect tab_rect{40.0f + 310.0f * static_cast<float>(tab), 90, 290, 70};
        add_button(world, "tab_" + std::to_string(tab), tab_rect, &box.object(), tab_names[tab], cover, "open_item", tab);
        Image& mark = add_widget<Image>(world, "tab_" + std::to_string(tab) + "_mark", {tab_rect.x, 162, tab_rect.w, 8},
                                        &box.object(), palette::white);
        // The marker and the clear page behind the offers are only visual, so neither is a target
        // for presses.
        mark.raycast_target = false;
        Object& page = add_widget<Image>(world, "page_" + std::to_string(tab), {40, 190, 920, 240}, &box.object(), palette::clear).object();
        page.get<Image>()->raycast_target = false;
        for (int i = 0; i < 3; ++i) {
            if (tab_offers[tab][i].price > 0) add_offer(world, page, cover, tab, i, tab_offers[tab][i]);
        }
        // Both lists grow once per tab, so index n in each belongs to the tab whose button passes
        // n to open_item.
        shop.store_item.push_back(mark.object().ref());
        shop.store_item_panel.push_back(page.ref());
    }
    add_button(world, "store_back_btn", {40, 520, 200, 76}, &box.object(), "Back", cover, "back_pressed");
    add_button(world, "store_play_btn", {760, 520, 200, 76}, &box.object(), "Play", cover, "play_btn_pressed");
    cover.set_active(false);
    return cover;
}

}  // namespace bc
