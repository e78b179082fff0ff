#pragma once

#include <vector>

#include "battle/UI_Battle_MatchPlayerUI.h"
#include "platform/engine/world.h"

namespace bc {

enum class BattleStatus { Wait = 0, Login = 1, Connected = 2, Disconnected = 3, MatchPlayer = 4, Matched = 5, InitData = 6, LoadScene = 7 };

// The menu's matchmaking show: a network check, a search of 3 to 10 s with a running clock, an
// opponent with a random name and picture shown for a second, then the mission scene in battle
// mode. There is no server; the only real check is the device's network.
class Battle_UI : public Behaviour {
    BC_BEHAVIOUR(Battle_UI, Behaviour)

public:
    static constexpr const char* network_message = "The network is not available,Please check your network settings！";
    static constexpr float min_search_time = 3.0f;
    static constexpr float max_search_time = 10.0f;
    static constexpr float matched_show_time = 1.0f;
    static constexpr int mission_scene_number = 1;

    std::vector<ObjectRef> objs_to_disable;
    ObjectRef weapon_selection;
    ObjectRef main_menu_panel;
    ObjectRef header_panel;
    ObjectRef adv_panel;
    ObjectRef disconnection_panel;
    Ref<UI_Battle_MatchPlayerUI> battle_MatchUI_panel;
    BattleStatus status = BattleStatus::Wait;
    float matchTime = 0.0f;
    float waitMatchTime = 1.0f;
    float statusChangeTiemNote = 0.0f;

    void update() override;

    void battle_btn_presssed();
    void retry();
    void back_to_home();
    void cancelConnectButton_OnClick(Object* button);
    void SetStatus(BattleStatus s);

private:
    float now() const { return static_cast<float>(world().time().now); }
    void show_match_panel();
    void show_disconnection();
    void step_search();
};
BC_MESSAGES(Battle_UI, BC_HANDLER(Battle_UI, battle_btn_presssed), BC_HANDLER(Battle_UI, retry),
            BC_HANDLER(Battle_UI, back_to_home), BC_HANDLER(Battle_UI, cancelConnectButton_OnClick))

}  // namespace bc
