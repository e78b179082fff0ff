#pragma once

#include "ads/Get_Data_From_Server.h"
#include "platform/engine/world.h"

namespace bc {

// The menu's "New Games" button: opens a random game of the whole interstitial catalogue,
// or the publisher's page of more games when the catalogue has none to offer.
class Top_new_games : public Behaviour {
    BC_BEHAVIOUR(Top_new_games, Behaviour)

public:
    Ref<Get_Data_From_Server> server_script;

    void open_top_new_game();

    void on_enable() override;

private:
    bool enabled_once_ = false;
};
BC_MESSAGES(Top_new_games, BC_HANDLER(Top_new_games, open_top_new_game))

}  // namespace bc
