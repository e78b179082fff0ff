/*
 * Runs an immediate-mode shop over a mission: while the shop is selected, on_gui draws it and acts
 * at once on the presses its buttons return. A purchase ends in spend, which checks and writes the
 * stored coins, then either refreshes the cached totals or raises the prompt. The store holds the
 * real values and the total members are copies. Mission time stops at the first on_gui call of a
 * selection and runs again at the first call after is_store_selected has been cleared, whoever
 * cleared it.
 */
#include "menus/store_screen.h"

#include <string>

#include "core/GameManager.h"
#include "menus/links.h"
#include "platform/services/settings_store.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"

namespace bc {

namespace {

const Colour dark{0.0f, 0.0f, 0.0f, 0.7f};
const Colour white{1.0f};

}  // namespace

SettingsStore& store_screen::settings() const {
    return world().require_service<SettingsStore>("the shop screen needs the settings store");
}

void store_screen::awake() {
    // Only missing keys are written, so saved counts survive a new scene, and all defaults go into
    // one update.
    settings().update([this](SettingsStore::Editor& e) {
        const auto absent = [&e](const char* key, int value) {
            if (!e.has_key(key)) e.set_int(key, value);
        };
        absent("total_coins", 0);
        absent("air_strike_count", defaults_.air_strikes);
        absent("medic_pack_count", defaults_.medic_packs);
        absent("armour_selected", -1);
        absent("armour_equipped", 0);
        if (defaults_.rate_us_pressed) absent("rate_us_pressed", 0);
    });
}

void store_screen::on_enable() {
    // Only the first enable loads the copies; later ones leave them as they are.
    if (enabled_once_) return;
    enabled_once_ = true;
    armour_selected = settings().get_int("armour_selected", -1);
    refresh();
}

void store_screen::refresh() {
    const SettingsStore& s = settings();
    total_coins = s.get_int("total_coins");
    total_medic_packs = s.get_int("medic_pack_count");
    total_air_strikes = s.get_int("air_strike_count");
    if (Object* gui = world().find_with_tag("ingamegui")) gui->send_message("refresh_values", {}, false);
}

void store_screen::set_count_ingame(int medic_kit_value, int air_strike_value) {
    // Changes the copies only: the stored counts stay as they are, and the next refresh overwrites
    // both values.
    total_medic_packs = medic_kit_value;
    total_air_strikes = air_strike_value;
}

template <class More>
void store_screen::spend(int price, More&& more) {
    bool bought = false;
    settings().update([&](SettingsStore::Editor& e) {
        const int coins = e.get_int("total_coins");
        // The check sits inside the update, so the price is compared with the very balance that
        // gets reduced. With 300 coins and a price of 325 nothing is written and the prompt comes
        // up; with 325 coins the balance becomes 0.
        if (coins < price) return;
        e.set_int("total_coins", coins - price);
        more(e);
        bought = true;
    });
    if (bought) {
        refresh();
    } else {
        show_prompt = true;
    }
}

// The count is read afresh in the write that spends the coins, so a count changed since the
// last refresh is kept.
void store_screen::buy_medic_pack(int medic_count, int current_price) {
    spend(current_price, [&](SettingsStore::Editor& e) { e.add_int("medic_pack_count", medic_count); });
}

void store_screen::buy_air_strike_pack(int air_strike_count, int current_price) {
    spend(current_price, [&](SettingsStore::Editor& e) { e.add_int("air_strike_count", air_strike_count); });
}

bool store_screen::mission_ended() const {
    // Without a GameManager the mission counts as not ended.
    const GameManager* manager = world().find_first<GameManager>();
    return manager && manager->is_game_ended();
}

void store_screen::deselect() { is_store_selected = false; }

void store_screen::on_gui() {
    if (!is_store_selected) {
        called = false;
        // Closed by its buttons or by the scene: a mission the screen paused runs again.
        if (paused_mission_) {
            paused_mission_ = false;
            // If the mission ended while the shop was open, its time scale is left alone.
            if (!mission_ended()) world().time().scale = 1.0f;
        }
        return;
    }
    // Limits the pause to the first call of a selection; without it, time would be stopped again
    // on each draw.
    if (!called) {
        called = true;
        // A mission already at scale 0 was paused by something else. paused_mission_ then stays
        // false, so closing the shop does not resume it.
        if (!mission_ended() && world().time().scale > 0.0f) {
            world().time().scale = 0.0f;
            paused_mission_ = true;
        }
    }
    // Two tests and no else: a refused purchase inside draw_shop sets show_prompt, and the prompt
    // is drawn in the same call.
    if (!show_prompt) draw_shop();
    if (show_prompt) draw_prompt();
    if (extras_.more_games && world().system<Ui>().gui().button({1160, 20, 100, 60}, "More games")) {
        links::open(world(), links::more_games_link);
    }
}

void store_screen::draw_shop() {
    Gui& gui = world().system<Ui>().gui();
    gui.box({140, 80, 1000, 640}, "Shop");
    gui.label({180, 100, 400, 60}, "Coins: " + std::to_string(total_coins));
    if (!is_game_play && gui.button({900, 620, 200, 76}, "Play")) {
        // Closing only clears the flag; the mission resumes at the next on_gui call.
        deselect();
        if (Object* gui = world().find_with_tag("ingamegui")) gui->send_message("start_play", {}, false);
        return;
    }
    if (gui.button({180, 620, 200, 76}, "Back")) {
        deselect();
        return;
    }
    draw_offers(medi_pack_deal, medi_prices, 200, true);
    draw_offers(air_strike_deal, air_strike_prices, 380, false);
    if (extras_.armour) {
        if (gui.button({900, 200, 200, 120}, "Armour")) spend(armour_price, [](SettingsStore::Editor& e) {
                e.set_int("armour_selected", 0);
                e.set_int("armour_equipped", 1);
            });
        gui.label({900, 320, 200, 40}, std::to_string(armour_price));
    }
}

void store_screen::draw_offers(const std::vector<int>& deals, const std::vector<int>& prices, float y, bool medic) {
    Gui& gui = world().system<Ui>().gui();
    // Stops at the shorter list, so a deal without a price is not offered.
    for (std::size_t i = 0; i < deals.size() && i < prices.size(); ++i) {
        // Offers are 210 wide and start 230 apart, which leaves a gap of 20: the third one starts
        // at x = 640.
        const Rect rect{180.0f + 230.0f * static_cast<float>(i), y, 210, 120};
        const std::string what = std::to_string(deals[i]) + (medic ? " medic kits" : " air strikes");
        if (gui.button(rect, what)) {
            if (medic) {
                buy_medic_pack(deals[i], prices[i]);
            } else {
                buy_air_strike_pack(deals[i], prices[i]);
            }
        }
        gui.label({rect.x, rect.y + rect.h, rect.w, 40}, std::to_string(prices[i]));
    }
}

void store_screen::draw_prompt() {
    Gui& gui = world().system<Ui>().gui();
    if (extras_.dark_prompt) {
        gui.colour = dark;
        gui.box({0, 0, 1280, 800}, "");
        // The colour stays set on the Gui, so it is put back before the prompt's own box and
        // button are drawn.
        gui.colour = white;
    }
    gui.box({390, 260, 500, 280}, "Not enough coins");
    if (gui.button({540, 440, 200, 76}, "OK")) show_prompt = false;
}

}  // namespace bc
