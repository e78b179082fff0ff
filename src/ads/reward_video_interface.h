#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace bc {

class SettingsStore;

// A rewarded-video offer button: plays a video and, only when it was watched to its end,
// doubles the finished mission's coins or pays coins shown on a reward panel. On phones the
// button is shown exactly when a video is ready.
class reward_video_interface : public Behaviour {
    BC_BEHAVIOUR(reward_video_interface, Behaviour)

public:
    bool is_double_coins = false;
    bool is_any_panel_to_enable = false;
    bool random_coins_or_not = false;
    int how_much_coins_to_give = 10;
    // The random payment: start included, end excluded.
    int random_range_start = 0;
    int random_range_end = 10;
    ObjectRef panel_to_enable_for_reward;
    Ref<Text> coins_text;

    void double_coins_pressed();
    // The package's answer once the video is over.
    void CompleteMethod(bool completed, const std::string& advertiser);
    void panel_close_button();

    void awake() override;
    void on_enable() override;

private:
    void show_when_ready();
    void pay_coins();
    SettingsStore& store();
};
BC_MESSAGES(reward_video_interface, BC_HANDLER(reward_video_interface, double_coins_pressed),
            BC_HANDLER(reward_video_interface, panel_close_button))

}  // namespace bc
