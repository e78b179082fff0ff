/*
 * Drives the matchmaking panel: the searching indicator follows the start and end of a search, and
 * the clock is formatted from whole seconds. The two players' details flow in opposite directions.
 * The player's are read from the shared game data, while the opponent's picture is drawn here and
 * written there with the name.
 */
#include "battle/UI_Battle_MatchPlayerUI.h"

#include <algorithm>
#include <cstdio>

#include "core/game_data.h"

namespace bc {

namespace {

void show_picture(const Ref<Image>& icon, std::shared_ptr<Picture> picture) {
    if (Image* image = icon.get()) image->picture = std::move(picture);
}

}  // namespace

void UI_Battle_MatchPlayerUI::on_enable() {
    if (enabled_once_) return;
    enabled_once_ = true;
    set_shown(matchingUI, false);
}

void UI_Battle_MatchPlayerUI::Matching() { set_shown(matchingUI, true); }

void UI_Battle_MatchPlayerUI::Matched() { set_shown(matchingUI, false); }

std::string UI_Battle_MatchPlayerUI::clock_text(int seconds) {
    const int s = std::max(0, seconds);
    // Two digits on each side of the colon and the terminator fit: 3725 s gives 62 % 60 = 2 and 5,
    // shown as "02:05".
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60 % 60, s % 60);
    return text;
}

void UI_Battle_MatchPlayerUI::SetMatchTime(int seconds) {
    matchTime = seconds;
    set_text(matchTimeText, clock_text(seconds));
}

void UI_Battle_MatchPlayerUI::SetMPlayerData(const ShootingPlayer&) {
    const game_data& data = game_data::Instance(world());
    // No name or picture of the player's own yet: the panel keeps the ones it was built with.
    if (!data.mPlayer_name.empty()) set_text(mPlayerName, data.mPlayer_name);
    if (data.mplayer_image) show_picture(mPlayerIcon, data.mplayer_image);
}

void UI_Battle_MatchPlayerUI::SetOPlayerData(const ShootingPlayer& player) {
    std::shared_ptr<Picture> picture;
    if (!avatar.empty()) picture = avatar[static_cast<std::size_t>(world().random().range(0, static_cast<int>(avatar.size())))];
    // Passed as a copy because the picture is moved into the game data below; an empty avatar list
    // leaves it null.
    show_picture(oPlayerIcon, picture);
    set_text(oPlayerName, player.playerName);
    game_data& data = game_data::Instance(world());
    data.set_oplayer_name(player.playerName);
    data.set_oplayer_image(std::move(picture));
}

}  // namespace bc
