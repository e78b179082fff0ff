#pragma once

#include "platform/engine/world.h"

namespace bc {

// The ride camera's way home: after the bullet camera's arrival it flies back to the player,
// still facing the bullet while that exists, and is removed there, lowering the flag.
class goBack_to_player : public Behaviour {
    BC_BEHAVIOUR(goBack_to_player, Behaviour)

public:
    // Closer than this to the player counts as back.
    static constexpr float arrival_distance = 5.0f;

    bool start_going_back = false;
    float speed = 300.0f;
    ObjectRef target_obj;
    // The object tagged "Player", whose position the camera returns to.
    ObjectRef player_trans;

    void start_backing(ObjectRef target);

    void awake() override;
    void update() override;

private:
    void find_player();
    void arrive();
};
BC_MESSAGES(goBack_to_player, BC_HANDLER(goBack_to_player, start_backing))

}  // namespace bc
