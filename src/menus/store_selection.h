#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/world.h"

namespace bc {

class SettingsStore;

// The shop panel: sells medic packs, air strikes and armour for coins, in the menu and over a
// paused mission.
class store_selection : public Behaviour {
    BC_BEHAVIOUR(store_selection, Behaviour)

public:
    ObjectRef weapon_sel_panel;
    ObjectRef nec_panel;
    ObjectRef loading_panel;
    bool is_game_play = false;
    int total_coins = 0;
    int total_medi_pack = 0;
    int total_air_strike_pack = 0;
    ObjectRef prev_panel;
    ObjectRef prev_panel_for_header;
    std::vector<ObjectRef> store_item;
    std::vector<ObjectRef> store_item_panel;

    void prev_panel_rec(Object* panel);
    void set_prev_panel(Object* panel);
    void open_item(int no);
    void buy_medic_pack(Object* obj_clicked);
    void buy_air_strike_pack(Object* obj_clicked);
    void buy_armour_pack(Object* obj_clicked);
    void play_btn_pressed();
    void back_pressed();

    void on_enable() override;
    void on_disable() override;

private:
    SettingsStore& store() const;
    void write_defaults();
    void refresh();
    void buy_items(Object* obj_clicked, std::string_view count_key);
    // Whether coins cover the price; when they do not, the coin-pack panel opens.
    bool can_pay(int coins, int price);
    bool mission_ended() const;
    void pause_mission();
    // The tab and its page, without the click of a press: the second tab opens with the panel.
    void show_tab(int no);
    void click();

    bool enabled_once_ = false;
    // This panel stopped the mission's time, so closing it starts it again.
    bool paused_mission_ = false;
};
BC_MESSAGES(store_selection, BC_HANDLER(store_selection, prev_panel_rec), BC_HANDLER(store_selection, set_prev_panel),
            BC_HANDLER(store_selection, open_item), BC_HANDLER(store_selection, buy_medic_pack),
            BC_HANDLER(store_selection, buy_air_strike_pack), BC_HANDLER(store_selection, buy_armour_pack),
            BC_HANDLER(store_selection, play_btn_pressed), BC_HANDLER(store_selection, back_pressed))

}  // namespace bc
