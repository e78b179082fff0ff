#pragma once

#include <memory>
#include <string>

#include "core/Singleton.h"
#include "platform/ui/picture.h"

namespace bc {

class SettingsStore;

// The data carried from one scene to the next: the mode being played, the chosen rifle's
// upgrade levels and the two battle profiles.
class game_data : public Singleton<game_data> {
    BC_BEHAVIOUR(game_data, Singleton<game_data>)

public:
    std::string mPlayer_name;
    std::string mplayer_continent;
    std::shared_ptr<Picture> mplayer_image;
    std::string mplayer_rank;
    std::string oPlayer_name;
    std::string oplayer_continent;
    std::shared_ptr<Picture> oplayer_image;
    std::string oplayer_rank;
    int ist_clip_size = 1;
    int ist_damage = 1;
    int zoom = 1;

    // The selected rifle ("weapon_sel_1"), written as 1 when absent.
    int get_ist_weapon_no();
    void set_ist_weapon_no(int weapon_number);
    int get_gameMode() const { return gameMode; }
    void set_gameMode(int mode) { gameMode = mode; }

    void set_mplayer_name(const std::string& v) { mPlayer_name = v; }
    void set_mplayer_continent(const std::string& v) { mplayer_continent = v; }
    void set_mplayer_rank(const std::string& v) { mplayer_rank = v; }
    void set_mplayer_image(std::shared_ptr<Picture> v) { mplayer_image = std::move(v); }
    void set_oplayer_name(const std::string& v) { oPlayer_name = v; }
    void set_oplayer_continent(const std::string& v) { oplayer_continent = v; }
    void set_oplayer_rank(const std::string& v) { oplayer_rank = v; }
    void set_oplayer_image(std::shared_ptr<Picture> v) { oplayer_image = std::move(v); }

private:
    SettingsStore& store();

    int gameMode = 0;
};
BC_MESSAGES(game_data)

}  // namespace bc
