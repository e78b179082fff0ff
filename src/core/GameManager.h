#pragma once

#include "platform/engine/world.h"

namespace bc {

// Ends a mission or a battle once. The first outcome reported triggers the end; the result
// message goes out after a short delay and carries the latest outcome at that moment.
class GameManager : public Behaviour {
    BC_BEHAVIOUR(GameManager, Behaviour)

public:
    // The level to play; set by the menu and the next-level button; 0 means not chosen.
    static inline int level_no = 0;
    // Mission scene starts in this run.
    static inline int level_start_count = 0;
    // Set by the enemy spawner when its waves are done.
    static inline bool waves_completed = false;

    // Latest outcome: true = won (or battle over), false = lost.
    bool is_game_status = false;

    void game_win_called();
    void game_lost_called();
    void player_dead();
    void battle_end_called();
    bool is_game_ended() const { return game_end_called; }

    // The delayed halves of the end, named by invoke.
    void send_game_is_ended();
    void send_battle_is_ended();
    // The run is stopping: an end still waiting for its delay goes out now.
    void send_pending_end();

    void start() override;

private:
    void end_game();
    void voice_cue(Msg cue);

    bool game_end_called = false;
};
BC_MESSAGES(GameManager, BC_HANDLER(GameManager, game_win_called), BC_HANDLER(GameManager, game_lost_called),
            BC_HANDLER(GameManager, player_dead), BC_HANDLER(GameManager, battle_end_called),
            BC_HANDLER(GameManager, send_game_is_ended), BC_HANDLER(GameManager, send_battle_is_ended))

}  // namespace bc
