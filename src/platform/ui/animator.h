#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace bc {

class Widget;

// Moves the widget of its object between poses chosen by named flags, as an interface
// animation does: the widget glides, in real time so that it moves while the game is paused,
// to the offset from its place of the first pose whose flag is set, and stays where it is
// while no pose's flag is set. A disabled animator holds the widget still.
class Animator : public Behaviour {
    BC_BEHAVIOUR(Animator, Behaviour)

public:
    struct Pose {
        std::string flag;
        Vec2 offset{0.0f};
    };

    std::vector<Pose> poses;
    // Design units a second.
    float speed = 900.0f;

    void set_bool(std::string_view flag, bool value);
    // An unknown flag reads as false.
    bool get_bool(std::string_view flag) const;
    // The offset from its place the widget has now.
    Vec2 offset() const { return offset_; }

    void awake() override;
    void update() override;

private:
    const Pose* chosen_pose() const;

    std::map<std::string, bool, std::less<>> flags_;
    Widget* widget_ = nullptr;
    Vec2 place_{0.0f};
    Vec2 offset_{0.0f};
};
BC_MESSAGES(Animator)

}  // namespace bc
