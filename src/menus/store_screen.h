#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace bc {

class SettingsStore;

// What the two immediate-mode shop screens of a mission share: drawn over the mission while
// is_store_selected is set, selling medic packs and air strikes (and on `store` armour) for
// coins. `store` and `store1` differ only in their offers, defaults and extras. They tell the
// mission display (tag "ingamegui") to count the items again after a purchase.
class store_screen : public Behaviour {
    BC_BEHAVIOUR(store_screen, Behaviour)

public:
    bool is_store_selected = false;
    bool is_game_play = true;
    // The screen has paused the mission for this selection.
    bool called = false;
    // The not-enough-coins prompt is up.
    bool show_prompt = false;

    std::vector<int> medi_pack_deal;
    std::vector<int> medi_prices;
    std::vector<int> air_strike_deal;
    std::vector<int> air_strike_prices;

    int total_coins = 0;
    int total_medic_packs = 0;
    int total_air_strikes = 0;
    int armour_selected = -1;

    void buy_medic_pack(int medic_count, int current_price);
    void buy_air_strike_pack(int air_strike_count, int current_price);
    void set_count_ingame(int medic_kit_value, int air_strike_value);

    void awake() override;
    void on_enable() override;
    void on_gui() override;

protected:
    struct Defaults {
        int air_strikes;
        int medic_packs;
        bool rate_us_pressed;  // also write "rate_us_pressed" = 0 when absent
    };
    struct Extras {
        bool armour;         // an armour offer for armour_price
        bool dark_prompt;    // the prompt darkens the whole design space
        bool more_games;     // a button that opens the more-games link
    };
    store_screen(Defaults defaults, Extras extras) : defaults_(defaults), extras_(extras) {}

    SettingsStore& settings() const;
    // Spends `price` coins read afresh, with `more` adding what they buy in the same write;
    // the prompt comes up when the coins are too few.
    template <class More>
    void spend(int price, More&& more);
    void refresh();
    int armour_price = 0;

private:
    void draw_shop();
    void draw_offers(const std::vector<int>& deals, const std::vector<int>& prices, float y, bool medic);
    void draw_prompt();
    void deselect();
    bool mission_ended() const;

    Defaults defaults_;
    Extras extras_;
    bool enabled_once_ = false;
    // This screen stopped the mission's time, so closing it starts it again.
    bool paused_mission_ = false;
};
BC_MESSAGES(store_screen)

}  // namespace bc
