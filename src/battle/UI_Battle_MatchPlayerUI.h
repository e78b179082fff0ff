#pragma once

#include <memory>
#include <vector>

#include "battle/ShootingPlayer.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

// The matchmaking panel: the searching indicator, the match clock, and both players' names
// and pictures.
class UI_Battle_MatchPlayerUI : public Behaviour {
    BC_BEHAVIOUR(UI_Battle_MatchPlayerUI, Behaviour)

public:
    Ref<Image> mPlayerIcon;
    Ref<Text> mPlayerName;
    Ref<Image> oPlayerIcon;
    Ref<Text> oPlayerName;
    Ref<Text> matchTimeText;
    ObjectRef matchingUI;
    std::vector<std::shared_ptr<Picture>> avatar;
    int matchTime = 0;

    void on_enable() override;

    void Matching();
    void Matched();
    // Shows the clock as minutes within the hour and seconds, "00:07" for 7 s.
    void SetMatchTime(int seconds);
    // The player's own name and picture come from the shared game data; `player` is not read.
    // Without a name or a picture there, the panel's own stays.
    void SetMPlayerData(const ShootingPlayer& player);
    // Gives the opponent a picture drawn from `avatar` and shows it with the record's name;
    // both go to the shared game data for the battle scene.
    void SetOPlayerData(const ShootingPlayer& player);

    static std::string clock_text(int seconds);

private:
    bool enabled_once_ = false;
};
BC_MESSAGES(UI_Battle_MatchPlayerUI)

}  // namespace bc
