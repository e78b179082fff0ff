/*
 * Runs the menu's matchmaking as a state machine: SetStatus does the work of entering a state, and
 * update decides when to leave it. The battle button checks the network and enters Login, from
 * which the states run through Connected, MatchPlayer, Matched and InitData to LoadScene. Only
 * MatchPlayer and Matched wait, both measured from statusChangeTiemNote, which SetStatus resets on
 * each call. If the network drops during the search the state becomes Disconnected, where update
 * does nothing.
 */
#include "battle/Battle_UI.h"

#include "core/game_data.h"
#include "platform/input/device.h"
#include "platform/media/camera.h"

namespace bc {

// The header is hidden before the network check, so it is gone even when the check fails;
// back_to_home shows it again. A failed check leaves the status as it was.
void Battle_UI::battle_btn_presssed() {
    game_data::Instance(world()).set_gameMode(1);
    set_shown(adv_panel, false);
    set_shown(header_panel, false);
    if (!world().system<Device>().network_reachable()) {
        show_disconnection();
        return;
    }
    SetStatus(BattleStatus::Login);
    if (Camera* camera = Camera::main(world())) world().send_message(camera->object(), "Click"_msg, {}, false);
    for (const ObjectRef& o : objs_to_disable) set_shown(o, false);
}

// The network is checked again before anything else, as at the battle button.
void Battle_UI::retry() {
    set_shown(disconnection_panel, false);
    battle_btn_presssed();
}

void Battle_UI::back_to_home() {
    set_shown(disconnection_panel, false);
    set_shown(weapon_selection, false);
    set_shown(main_menu_panel, true);
    set_shown(header_panel, true);
}

// The search stops where it is; the panels stay as they are.
void Battle_UI::cancelConnectButton_OnClick(Object*) { SetStatus(BattleStatus::Wait); }

// The time is noted first and `status` is written last, so code called from a case still sees the
// old state.
void Battle_UI::SetStatus(BattleStatus s) {
    statusChangeTiemNote = now();
    switch (s) {
        case BattleStatus::LoadScene:
            object().set_active(true);
            world().load_scene(mission_scene_number);
            break;
        case BattleStatus::Matched: {
            ShootingPlayer opponent;
            opponent.SetRandomName(world().random());
            if (UI_Battle_MatchPlayerUI* panel = battle_MatchUI_panel.get()) {
                panel->SetOPlayerData(opponent);
                panel->Matched();
            }
            break;
        }
        case BattleStatus::MatchPlayer: {
            show_match_panel();
            if (UI_Battle_MatchPlayerUI* panel = battle_MatchUI_panel.get()) panel->Matching();
            // Drawn anew for each search, so a retry gets its own length.
            waitMatchTime = world().random().range(min_search_time, max_search_time);
            ShootingPlayer player;
            player.SetRandomName(world().random());
            if (UI_Battle_MatchPlayerUI* panel = battle_MatchUI_panel.get()) panel->SetMPlayerData(player);
            break;
        }
        default:
            break;
    }
    status = s;
}

// Makes at most one change of state per call, so going from Login to MatchPlayer takes two
// updates.
void Battle_UI::update() {
    switch (status) {
        case BattleStatus::Login:
            SetStatus(BattleStatus::Connected);
            show_match_panel();
            break;
        case BattleStatus::Connected:
            SetStatus(BattleStatus::MatchPlayer);
            break;
        case BattleStatus::MatchPlayer:
            step_search();
            break;
        case BattleStatus::Matched:
            if (now() - statusChangeTiemNote >= matched_show_time) SetStatus(BattleStatus::InitData);
            break;
        case BattleStatus::InitData:
            SetStatus(BattleStatus::LoadScene);
            break;
        default:
            break;
    }
}

void Battle_UI::step_search() {
    if (!world().system<Device>().network_reachable()) {
        SetStatus(BattleStatus::Disconnected);
        show_disconnection();
        return;
    }
    // Taken before SetStatus can restart the count, so the panel still gets the full search time.
    // With a wait of 4.2 s, an update at 4.1 searches on; one at 4.3 enters Matched and passes 4
    // to the panel, the fraction dropped.
    matchTime = now() - statusChangeTiemNote;
    if (matchTime >= waitMatchTime) SetStatus(BattleStatus::Matched);
    if (UI_Battle_MatchPlayerUI* panel = battle_MatchUI_panel.get()) panel->SetMatchTime(static_cast<int>(matchTime));
}

void Battle_UI::show_match_panel() {
    if (UI_Battle_MatchPlayerUI* panel = battle_MatchUI_panel.get()) panel->object().set_active(true);
}

void Battle_UI::show_disconnection() {
    set_shown(disconnection_panel, true);
    world().log().write(network_message);
}

}  // namespace bc
