#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/Get_Data_From_Server.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/picture.h"

namespace bc {

// The full-screen cross-promotion interstitial: a promoted game's picture with a countdown
// before it can be closed, a button to the game's store page and one to the ad network's
// privacy page. The ad mediation package shows it, through its custom-interstitial hook,
// when no network has an interstitial ready. It sits on an object that stays shown; the
// picture's object is what comes and goes.
class Custom_Interstitial : public Behaviour {
    BC_BEHAVIOUR(Custom_Interstitial, Behaviour)

public:
    ObjectRef TimerImageObj;
    Ref<Image> inst_bg;
    // Indexed like the catalogue's interstitial games; the scene's presets until replaced.
    std::vector<std::shared_ptr<Picture>> inst_images;
    std::vector<std::string> links;
    Ref<Get_Data_From_Server> server_obj;
    int random_number_for_links = 0;
    // The ad network's privacy page (configuration).
    std::string privacy_page;

    // An interstitial of this kind is on screen.
    static inline bool custom_ins_started = false;

    // Whether a placement of this world has its picture on screen.
    static bool on_screen(const World& world);

    void Show_Custom_Interstitial();
    void open_game();
    void UI_Close_btn();
    void close_btn();
    void open_privacy();

    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    // The game to show: the catalogue's last downloaded picture, or a random earlier one once
    // all have come.
    int pick_game();
    void take_over_catalogue_game(int n);
    void hide_picture();

    bool enabled_once_ = false;
};
BC_MESSAGES(Custom_Interstitial, BC_HANDLER(Custom_Interstitial, Show_Custom_Interstitial),
            BC_HANDLER(Custom_Interstitial, open_game), BC_HANDLER(Custom_Interstitial, UI_Close_btn),
            BC_HANDLER(Custom_Interstitial, close_btn), BC_HANDLER(Custom_Interstitial, open_privacy))

}  // namespace bc
