/*
 * Builds the menu's matchmaking and disconnection panels and connects them to one Battle_UI
 * controller. The panels start hidden, and their buttons call the controller's methods by name.
 * Within the match panel, the widgets are handed to UI_Battle_MatchPlayerUI by reference, while
 * the name field and the continent list both report to a single Getting_Input.
 */
#include "content/battle_panels.h"

#include <string>
#include <utility>

#include "battle/Battle_UI.h"
#include "battle/Getting_Input.h"
#include "battle/UI_Battle_MatchPlayerUI.h"
#include "content/battle_pictures.h"
#include "content/widget_builders.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"

namespace bc {

namespace {

// The panel is inactive from the start, and widgets added to it afterwards stay out of sight with
// it until it is activated.
Object& hidden_panel(World& world, const char* name, Rect rect, Object& parent) {
    Image& panel = add_widget<Image>(world, name, rect, &parent, palette::panel);
    panel.object().set_active(false);
    return panel.object();
}

// A picture and a name under it, one per side of the panel; the name has room for the 16
// characters the name field takes.
void add_profile(World& world, Object& panel, const char* side, float x, Ref<Image>& icon, Ref<Text>& name,
                 std::string shown_name = {}) {
    Image& picture = add_widget<Image>(world, std::string(side) + "_icon", {x, 60, 160, 160}, &panel);
    // Decoration only, so it does not catch pointer input.
    picture.raycast_target = false;
    icon = picture.ref<Image>();
    // Twice the picture's width and shifted left by 80, so both share a centre: with x = 100 the
    // picture spans 100 to 260 and the name 20 to 340, both centred on 180.
    name = add_label(world, std::string(side) + "_name", {x - 80, 230, 320, 50}, &panel, std::move(shown_name), 34).ref<Text>();
}

// The player's name as typed: stored through the profile input, then shown under the player's
// picture on the panel.
InputField& add_name_field(World& world, Object& panel, Object& profile, UI_Battle_MatchPlayerUI& match_ui) {
    InputField& field = add_widget<InputField>(world, "battle_name_field", {110, 310, 280, 60}, &panel);
    field.placeholder = "Your name";
    // GetInput is looked up on the profile object, so that object must carry the Getting_Input;
    // add_match_panel adds it before calling here.
    field.bind(profile, "GetInput");
    // Holds a Ref instead of the reference itself, so an edit that ends after the match UI is gone
    // does nothing.
    field.on_end_edit = [shown = match_ui.ref<UI_Battle_MatchPlayerUI>()](const std::string&) {
        if (UI_Battle_MatchPlayerUI* ui = shown.get()) ui->SetMPlayerData(ShootingPlayer{});
    };
    return field;
}

Ref<UI_Battle_MatchPlayerUI> add_match_panel(World& world, Object& canvas, Object& controller) {
    Object& panel = hidden_panel(world, "battle_match_panel", {240, 150, 800, 520}, canvas);
    UI_Battle_MatchPlayerUI& ui = panel.add<UI_Battle_MatchPlayerUI>();
    // A player who has not typed a name yet is "You".
    add_profile(world, panel, "battle_me", 100, ui.mPlayerIcon, ui.mPlayerName, "You");
    // The opponent's name starts empty. At x = 540 the name spans 460 to 780, inside the 800-wide
    // panel and clear of the player's, which ends at 340.
    add_profile(world, panel, "battle_opponent", 540, ui.oPlayerIcon, ui.oPlayerName);
    add_label(world, "battle_vs", {340, 100, 120, 80}, &panel, "VS", 56);
    ui.matchTimeText = add_label(world, "battle_clock", {300, 20, 200, 60}, &panel, "00:00", 40).ref<Text>();
    // Takes the label's object rather than its Text, unlike the clock above, so the whole
    // indicator can be switched on and off.
    ui.matchingUI = add_label(world, "battle_searching", {250, 190, 300, 50}, &panel, "Searching...", 30).object().ref();
    ui.avatar = make_avatar_pictures();
    // front() needs a non-empty list, which holds because make_avatar_pictures makes one picture
    // per entry of its fixed table.
    if (Image* me = ui.mPlayerIcon.get()) me->picture = ui.avatar.front();

    // The profile row: the name field beside the continent list.
    Dropdown& continents = add_widget<Dropdown>(world, "battle_continent", {410, 310, 280, 60}, &panel);
    // Sits on the dropdown's own object, which is why the list is bound to itself below and why
    // the name field gets the same object as its profile.
    Getting_Input& input = continents.object().add<Getting_Input>();
    input.dropdown = continents.ref<Dropdown>();
    input.flags = make_continent_flags();
    continents.bind(continents.object(), "Dropdown_indexChanged");
    input.name_field = add_name_field(world, panel, continents.object(), ui).ref<InputField>();

    // The panel goes along as the argument of the cancel call.
    add_button(world, "battle_cancel_btn", {300, 420, 200, 76}, &panel, "Cancel", controller, "cancelConnectButton_OnClick",
               panel.ref());
    return ui.ref<UI_Battle_MatchPlayerUI>();
}

Object& add_disconnection_panel(World& world, Object& canvas, Object& controller) {
    Object& panel = hidden_panel(world, "battle_disconnection_panel", {340, 220, 600, 360}, canvas);
    add_label(world, "battle_no_network", {30, 40, 540, 140}, &panel, "No network", 40);
    add_button(world, "battle_retry_btn", {60, 240, 200, 76}, &panel, "Retry", controller, "retry");
    add_button(world, "battle_home_btn", {340, 240, 200, 76}, &panel, "Home", controller, "back_to_home");
    return panel;
}

}  // namespace

Object& add_battle_panels(World& world, Object& canvas, Object& main_menu_panel, Object& header_panel,
                          Object& weapon_selection) {
    // Created before the panels because their buttons need it as their target.
    Object& controller = world.create("battle_ui");
    Battle_UI& battle = controller.add<Battle_UI>();
    // Only the main menu panel goes in this list; the header and the weapon selection are handed
    // over in fields of their own.
    battle.objs_to_disable = {main_menu_panel.ref()};
    battle.main_menu_panel = main_menu_panel.ref();
    battle.header_panel = header_panel.ref();
    battle.weapon_selection = weapon_selection.ref();
    battle.battle_MatchUI_panel = add_match_panel(world, canvas, controller);
    battle.disconnection_panel = add_disconnection_panel(world, canvas, controller).ref();
    return controller;
}

}  // namespace bc
