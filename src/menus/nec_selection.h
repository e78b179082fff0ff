#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

// The coin-pack panel: asks the purchase service for one of six coin packs.
class nec_selection : public Behaviour {
    BC_BEHAVIOUR(nec_selection, Behaviour)

public:
    static constexpr int packs = 6;

    std::vector<int> coins_count;         // coins of each pack, index 0 = pack 1
    std::vector<std::string> buy_prices;  // the price of each pack as the store shows it
    std::vector<Ref<Text>> pack_coins_text_fields;
    std::vector<Ref<Text>> pack_price_text_fields;
    ObjectRef prev_panel;
    ObjectRef ads_obj;

    void buy_coins_pack_one() { request_pack(1); }
    void buy_coins_pack_two() { request_pack(2); }
    void buy_coins_pack_three() { request_pack(3); }
    void buy_coins_pack_fourth() { request_pack(4); }
    void buy_coins_pack_fifth() { request_pack(5); }
    void buy_coins_pack_sixth() { request_pack(6); }
    void ok_pressed();
    void set_prev_panel(Object* panel);
    void assign_values();

    // Pack n's (1 to 6) coins and price, as the purchase service answers them.
    void set_pack(int n, int coins, const std::string& price);
    void show_pack_values();

private:
    void request_pack(int n);
    Object* find_ads_obj();
    void click();
};
BC_MESSAGES(nec_selection, BC_HANDLER(nec_selection, buy_coins_pack_one), BC_HANDLER(nec_selection, buy_coins_pack_two),
            BC_HANDLER(nec_selection, buy_coins_pack_three), BC_HANDLER(nec_selection, buy_coins_pack_fourth),
            BC_HANDLER(nec_selection, buy_coins_pack_fifth), BC_HANDLER(nec_selection, buy_coins_pack_sixth),
            BC_HANDLER(nec_selection, ok_pressed), BC_HANDLER(nec_selection, set_prev_panel),
            BC_HANDLER(nec_selection, assign_values))

}  // namespace bc
