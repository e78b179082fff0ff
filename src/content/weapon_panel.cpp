#include "content/weapon_panel.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/hud_pictures.h"
#include "content/rifle_templates.h"
#include "content/widget_builders.h"
#include "platform/media/renderer.h"
#include "weapon/clip_size_controller.h"
#include "weapon/guns.h"
#include "weapon/inventory.h"
#include "weapon/turntable.h"
#include "weapon/weapon_selection.h"

namespace bc {

namespace {

const Colour pip_off{0.30f, 0.32f, 0.36f, 1.0f};
const Colour pip_on{0.36f, 0.86f, 0.42f, 1.0f};
const Colour locked_colour{0.36f, 0.38f, 0.42f, 0.9f};

// The price of each rifle, and of each upgrade level by rifle: entry L is the price of level L.
// About ten won levels (some 60 to 90 coins each) buy the second rifle.
constexpr std::array<int, rifle_count> rifle_prices{0, 650, 1500, 3000};
const std::array<std::vector<int>, rifle_count> upgrade_prices{{
    {0, 0, 120, 260},
    {0, 0, 200, 420},
    {0, 0, 320, 650},
    {0, 0, 480, 900},
}};

struct UpgradeKind {
    const char* name;  // the word of its key
    const char* caption;
};
constexpr std::array<UpgradeKind, 3> upgrade_kinds{
    {{"clipsize", "Magazine"}, {"damage", "Stability"}, {"zoom", "Zoom"}}};

constexpr float row_height = 56.0f;
constexpr float rows_top = 270.0f;
// The model in front of the menu camera, near enough to fill the gap between the rifle's name
// and the upgrade rows.
const Vec3 showcase_spot{0.0f, 0.1f, 1.6f};
// How far along the bore the middle of a rifle model lies, from the butt at -0.47 to the muzzle.
constexpr float showcase_middle = 0.15f;

// Three pips, entry 0 unused, as the upgrade rows light them.
std::vector<ObjectRef> add_pips(World& world, Object& row, float x, float y) {
    std::vector<ObjectRef> pips(1);
    for (int k = 1; k <= 3; ++k) {
        const Rect rect{x + 34.0f * static_cast<float>(k - 1), y, 26, 26};
        Image& off = add_widget<Image>(world, "pip_" + std::to_string(k) + "_off", rect, &row, pip_off);
        off.raycast_target = false;
        Image& on = add_widget<Image>(world, "pip_" + std::to_string(k), rect, &row, pip_on);
        on.raycast_target = false;
        pips.push_back(on.object().ref());
    }
    return pips;
}

void add_upgrade_row(World& world, Object& owned_view, int rifle, int row_no, Object& notice) {
    const UpgradeKind& kind = upgrade_kinds[static_cast<std::size_t>(row_no)];
    const std::string name = std::string(kind.name) + "_row_" + std::to_string(rifle);
    const Rect rect{260, rows_top + row_height * static_cast<float>(row_no), 680, row_height - 4};
    Image& row = add_widget<Image>(world, name, rect, &owned_view, palette::panel);
    add_label(world, "caption", {16, 0, 220, 52}, &row.object(), kind.caption, 30, TextAnchor::MiddleLeft);
    inventory& levels = row.object().add<inventory>();
    levels.inventory_name = kind.name;
    levels.weapon_number = rifle;
    levels.upgrade_prices = upgrade_prices[static_cast<std::size_t>(rifle - 1)];
    levels.blips = add_pips(world, row.object(), 250, 13);
    Button& upgrade = add_button(world, std::string(kind.name) + "_upgrade_btn_" + std::to_string(rifle),
                                 {420, 4, 250, 44}, &row.object(), "", row.object(), "upgrade_pressed");
    add_label(world, "upgrade_caption", {10, 0, 120, 44}, &upgrade.object(), "Upgrade", 24, TextAnchor::MiddleLeft);
    levels.upgrade_price_text =
        add_label(world, "price", {130, 0, 110, 44}, &upgrade.object(), "", 26, TextAnchor::MiddleRight).ref<Text>();
    levels.upgrade_btn = upgrade.object().ref();
    levels.not_enough_coinobj = notice.ref();
}

// The locked view: the price and the buy button, and the magazine level the rifle comes with.
Object& add_locked_view(World& world, Object& view, int rifle, weapon_selection& selection) {
    const std::size_t i = static_cast<std::size_t>(rifle - 1);
    Image& locked = add_widget<Image>(world, "locked", {260, rows_top, 680, row_height * 3 - 4}, &view, locked_colour);
    Image& lock = add_widget<Image>(world, "lock", {20, 20, 72, 72}, &locked.object());
    lock.picture = make_lock_picture(72);
    lock.raycast_target = false;
    Text& price = add_label(world, "rifle_price", {110, 10, 200, 60}, &locked.object(),
                            std::to_string(rifle_prices[i]), 44, TextAnchor::MiddleLeft);
    add_label(world, "price_caption", {110, 66, 200, 36}, &locked.object(), "Coins", 26, TextAnchor::MiddleLeft);
    add_button(world, "buy_btn_" + std::to_string(rifle), {420, 20, 240, 76}, &locked.object(), "Buy",
               selection.object(), "buy_weapon", price.object().ref());
    add_label(world, "magazine_caption", {20, 116, 220, 50}, &locked.object(), "Magazine", 28, TextAnchor::MiddleLeft);
    clip_size_controller& magazine = locked.object().add<clip_size_controller>();
    magazine.weapon_number = rifle;
    magazine.upgrade_prices = upgrade_prices[i];
    magazine.blips = add_pips(world, locked.object(), 250, 128);
    return locked.object();
}

// The model on show while rifle `rifle`'s view is: a child of the menu camera, turning.
Object& add_showcase(World& world, Object& eye, int rifle) {
    Object& stand = world.create(std::string(rifle_name(rifle)) + "_showcase", &eye);
    stand.transform().set_local_position(showcase_spot);
    stand.transform().set_local_euler_angles({0.0f, 90.0f, 0.0f});
    stand.add<turntable>();
    // The model's origin is at its bore behind the receiver; set back so it turns about its middle.
    Object& model = world.create("model", &stand);
    model.transform().set_local_position({0.0f, 0.0f, -showcase_middle});
    model.add<Renderer>().mesh = rifle_mesh(rifle);
    stand.set_active(false);
    return stand;
}

void add_rifle_view(World& world, Object& panel, Object& eye, int rifle, weapon_selection& selection, Object& notice) {
    Image& view = add_widget<Image>(world, "rifle_" + std::to_string(rifle), {0, 0, 1200, 460}, &panel, palette::clear);
    view.raycast_target = false;
    view.object().set_active(false);
    add_label(world, "rifle_name", {300, 70, 600, 60}, &view.object(), rifle_name(rifle), 40);
    guns& shown = view.object().add<guns>();
    shown.this_weapon_no = rifle;
    shown.model = add_showcase(world, eye, rifle).ref();
    Image& owned = add_widget<Image>(world, "owned", {0, 0, 1200, 460}, &view.object(), palette::clear);
    owned.raycast_target = false;
    for (int row = 0; row < static_cast<int>(upgrade_kinds.size()); ++row) {
        add_upgrade_row(world, owned.object(), rifle, row, notice);
    }
    shown.unlocked_obj = owned.object().ref();
    shown.locked_obj = add_locked_view(world, view.object(), rifle, selection).ref();
    selection.guns.push_back(view.object().ref());
}

}  // namespace

weapon_selection& fill_weapon_panel(World& world, Object& panel) {
    Object* eye = world.find("MainCamera");
    if (!eye) throw std::logic_error("the weapon panel needs the menu camera, made before it");
    weapon_selection& selection = panel.add<weapon_selection>();
    Text& notice = add_label(world, "not_enough_coins", {300, 200, 600, 44}, &panel, "Not enough coins", 30);
    notice.colour = palette::red;
    notice.object().set_active(false);
    selection.not_enough_coinobj = notice.object().ref();
    selection.guns.emplace_back();
    for (int rifle = 1; rifle <= rifle_count; ++rifle) {
        add_rifle_view(world, panel, *eye, rifle, selection, notice.object());
    }
    add_button(world, "prev_weapon_btn", {40, 60, 110, 140}, &panel, "<", panel, "prev_weapon_btn_click");
    add_button(world, "next_weapon_btn", {1050, 60, 110, 140}, &panel, ">", panel, "next_weapon_btn_click");
    return selection;
}

}  // namespace bc
