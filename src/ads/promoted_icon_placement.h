#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/Get_Data_From_Server.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

// What the cross-promotion banner and the icon placements share: their own copies of the icon
// catalogue, the game on show and the link a tap opens. Each shows one game after another,
// every 3 s of real time, so that they rotate over a paused mission too.
class promoted_icon_placement : public Behaviour {
    BC_BEHAVIOUR(promoted_icon_placement, Behaviour)

public:
    static constexpr float rotation_seconds = 3.0f;

    Ref<Image> icon;
    Ref<Text> game_name;
    // Indexed 1 .. 5 like the icon catalogue; the scene's presets until replaced.
    std::vector<std::shared_ptr<Picture>> game_images;
    std::vector<std::string> game_names;
    std::vector<std::string> games_links;
    // The game on show, 1 .. 5.
    int rand = 0;
    Ref<Get_Data_From_Server> server_script;

    void open_link();

protected:
    // Takes over each of the catalogue's icon games that has a picture and is not the game itself.
    void take_over_catalogue_icons();
    // Draws the next game and shows it; false when the widgets to show it in are not set.
    bool show_random_game();
    int random_game();
};
BC_MESSAGES(promoted_icon_placement, BC_HANDLER(promoted_icon_placement, open_link))

}  // namespace bc
