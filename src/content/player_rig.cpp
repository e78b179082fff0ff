/*
 * Builds the player object and what the mission needs around it: two cameras, screen overlays,
 * rifles, a rocket launcher, buttons and small HUD panels. The cameras come first, because the
 * rifles and the launcher hang under the view camera's object. The overlays follow, because the
 * look control, the rifles and the desktop keys all take references to their zoom slider. The
 * magazine panel is made after the rifles, and its reference is then written into each gun.
 * RigInterface supplies the parent panels and carries the fire button and cross-hair back to the
 * caller.
 */
#include "content/player_rig.h"

#include <string>

#include "combat/WeaponController.h"
#include "combat/WeaponLauncher.h"
#include "combat/player_damage_controller.h"
#include "content/combat_templates.h"
#include "content/hud_pictures.h"
#include "content/rifle_templates.h"
#include "content/scope_picture.h"
#include "content/soldier_templates.h"
#include "content/sound_synth.h"
#include "content/widget_builders.h"
#include "core/on_enable_anim.h"
#include "menus/play_fx.h"
#include "platform/media/animation.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"
#include "weapon/MouseLook.h"
#include "weapon/Wind.h"
#include "weapon/WindManager.h"
#include "weapon/clip_size_manager.h"
#include "weapon/desktop_controls.h"
#include "weapon/golden_bullet_setter.h"
#include "weapon/guided_golden_shot.h"
#include "weapon/sensitivity_value.h"
#include "weapon/wind_display.h"

namespace bc {

namespace {

// The flash of a hit.
const Colour flash_red{0.85f, 0.05f, 0.03f, 1.0f};
const Colour cartridge_brass{0.86f, 0.64f, 0.26f, 1.0f};
const Colour spent_brass{0.62f, 0.44f, 0.18f, 1.0f};

// Where the rifle model rests in front of the view camera.
const Vec3 rifle_rest{0.22f, -0.2f, 0.55f};

// Raw pointers to the widgets made by make_overlays, which sets all four. The struct lives only
// while the rig is being built; components that keep a widget are given a reference instead.
struct Overlays {
    Object* zoom_panel = nullptr;
    Object* non_zoom_panel = nullptr;
    Slider* zoom_slider = nullptr;
    Image* damage_flash = nullptr;
};

// Black beyond the lens, out to well past any window's edge: the lens is a square in the
// middle of the design space, and a window of another shape shows more than the design space.
void add_scope_mask(World& world, Object& scope, const Rect& lens) {
    constexpr float far = 4000.0f;
    constexpr float seam = 1.0f;  // overlap with the lens so no sliver of the view shows between
    // Each side reaches far along the lens as well, so the masks overlap beyond its corners.
    const Rect world_rects[] = {
        {-far, -far, lens.x + lens.w + 2 * far, far + seam},            // above
        {-far, lens.h - seam, lens.x + lens.w + 2 * far, far + seam},   // below
        {-far, -far, far + lens.x + seam, lens.h + 2 * far},            // left
        {lens.x + lens.w - seam, -far, far + seam, lens.h + 2 * far},   // right
    };
    // The running number keeps the names apart: scope_mask_0 is the side above, then below, left
    // and right.
    int side = 0;
    for (const Rect& r : world_rects) {
        // The rectangles are in design space, but children of the scope are placed from the lens's
        // corner, so that corner is subtracted. The left mask, for example, spans -4000 to -4000 +
        // 4000 + lens.x + 1, which is 1 inside the lens's edge; after the shift it ends at 1.
        Image& mask = add_widget<Image>(world, "scope_mask_" + std::to_string(side++), r.moved(-lens.position()),
                                        &scope, palette::black);
        // The masks cover everything around the lens, so as raycast targets they could catch
        // presses meant for widgets beneath them.
        mask.raycast_target = false;
    }
}

Overlays make_overlays(World& world, Object& layer) {
    Overlays o;
    // The lens is square so it stays round; the slider sits on the black to its left.
    const Rect lens{(Ui::design_width - Ui::design_height) / 2, 0, Ui::design_height, Ui::design_height};
    Image& scope = add_widget<Image>(world, "zoom_panel", lens, &layer, palette::white);
    scope.raycast_target = false;
    scope.picture_name = "scope";
    scope.picture = make_scope_picture();
    scope.object().set_tag("zoom_panel");
    // The masks must be made before the slider and its labels, which stand on the black area and
    // have to be drawn over it.
    add_scope_mask(world, scope.object(), lens);
    // Placed in design space; the panel's children are laid out from the lens's corner.
    const auto on_scope = [&](Rect r) { return r.moved(-lens.position()); };
    const Rect track{170, 260, 52, 380};
    Slider& slider = add_widget<Slider>(world, "zoom_slider", on_scope(track), &scope.object(), palette::button);
    slider.direction = Slider::Direction::BottomToTop;
    slider.set_range(0.0f, 1.0f);
    // Half way along the range set just before. Setting it without notifying keeps change handlers
    // from running while the rig is still half built.
    slider.set_value_without_notify(0.5f);
    // Up zooms in (a narrower view), down zooms out.
    add_label(world, "zoom_more", on_scope({track.x, track.y - 44, track.w, 40}), &scope.object(), "+", 36);
    // The signs keep a gap of 4 from the track: it runs from y 260 to 640, the plus ends at 216 +
    // 40 = 256 and the minus starts at 644.
    add_label(world, "zoom_less", on_scope({track.x, track.y + track.h + 4, track.w, 40}), &scope.object(), "\u2013",
              36);
    // The rig starts unzoomed. Switching off this one object also hides the masks, the slider and
    // the labels, as they are its children.
    scope.object().set_active(false);
    o.zoom_panel = &scope.object();
    o.zoom_slider = &slider;

    // 64 square with its centre at 608 + 32 = 640 and 368 + 32 = 400.
    Image& cross = add_widget<Image>(world, "non_zoom_panel", {608, 368, 64, 64}, &layer, palette::white);
    cross.raycast_target = false;
    cross.picture_name = "crosshair";
    cross.picture = make_crosshair_picture();
    o.non_zoom_panel = &cross.object();

    // Made last, so the flash lies over the scope and the cross-hair (and under the HUD).
    Image& flash = add_widget<Image>(world, "damage_shower_texture", {0, 0, Ui::design_width, Ui::design_height},
                                     &layer, flash_red);
    // The flash spans the whole design space on top of the other overlays, so as a raycast target
    // it would keep drags from reaching the zoom slider.
    flash.raycast_target = false;
    flash.picture_name = "damage_flash";
    flash.picture = make_damage_flash_picture();
    o.damage_flash = &flash;
    return o;
}

// Nests Player, FPSmain, MainCamera and GunView, so turning a parent carries both cameras along.
// The cameras come back through the two pointer parameters and FPSmain as the result.
Object& make_cameras(World& world, Object& player, Camera*& view, Camera*& gun_view) {
    Object& main = world.create("FPSmain", &player);
    Object& eye = world.create("MainCamera", &main);
    eye.set_tag("MainCamera");
    view = &eye.add<Camera>();
    view->field_of_view = 40.0f;
    // The two culling masks are complements, so a layer is drawn by exactly one of the cameras.
    // Changing one without the other would draw the rifle twice or lose something from the
    // picture.
    view->culling_mask = ~gun_view_layers;
    eye.add<AudioSource>().play_on_awake = false;
    play_fx& fx = eye.add<play_fx>();
    fx.click_sound = game_sound(GameSound::click);
    fx.lock_sound = game_sound(GameSound::lock);
    Object& gun_eye = world.create("GunView", &eye);
    gun_view = &gun_eye.add<Camera>();
    // The greater depth makes this camera draw after the view camera. Clearing only the depth
    // buffer keeps the world's picture and lets the rifle cover it, even where a wall is nearer
    // than the barrel.
    gun_view->depth = 1.0f;
    gun_view->clear_flags = ClearFlags::DepthOnly;
    gun_view->field_of_view = 50.0f;
    // The rifles rest only 0.55 ahead of the eye, so a larger near distance could slice off the
    // parts that reach back towards it.
    gun_view->near_clip = 0.05f;
    gun_view->culling_mask = gun_view_layers;
    return main;
}

void wire_rifle(Gun& gun, Camera& view, Object& shot_origin, const Overlays& o) {
    gun.NormalCamera = view.ref<Camera>();
    gun.zoom_panel = o.zoom_panel->ref();
    gun.non_zoom_panel = o.non_zoom_panel->ref();
    gun.zoom_slider = o.zoom_slider->ref<Slider>();
    gun.golden_bullet_pos = shot_origin.ref();
}

// Hangs the rifles under the eye, all at the same resting place, so that Guns[n] is rifle n. With
// four rifles the list has five entries, the first of them empty; code that walks the list must
// skip it.
void make_rifles(World& world, Object& eye, Camera& view, const Overlays& o, GunHanddle& holder) {
    // One origin shared by all the rifles. As a child of the eye it follows the view, 1.2 ahead
    // and slightly below the centre.
    Object& shot_origin = world.create("golden_bullet_pos", &eye);
    shot_origin.transform().set_local_position({0.0f, -0.05f, 1.2f});
    holder.Guns.emplace_back();  // rifle numbers start at 1
    for (int number = 1; number <= rifle_count; ++number) {
        Object& rifle = make_rifle(world, number);
        rifle.transform().set_parent(&eye, false);
        rifle.transform().set_local_position(rifle_rest);
        rifle.add<Wind>();
        // make_rifle has to return an object that already carries a Gun, since the result is
        // dereferenced at once.
        Gun& gun = *rifle.get<Gun>();
        wire_rifle(gun, view, shot_origin, o);
        holder.Guns.push_back(gun.ref<Gun>());
    }
}

// The cartridges left in the magazine, low on the left, and the spent case each shot throws
// beside them. Room for more rounds than the largest magazine holds.
Object& make_magazine_display(World& world, Object& hud) {
    constexpr int icons = 5;
    constexpr float spent_case_seconds = 0.5f;
    // The width leaves room for the rounds and the spent case: 60 + 34 * 5 = 230. Changing the
    // number of icons moves the case and widens the panel with it.
    const Rect rect{20, 716, 60.0f + 34.0f * icons, 64};
    Image& panel = add_widget<Image>(world, "clip_size_panel", rect, &hud, palette::hud_panel);
    panel.raycast_target = false;
    clip_size_manager& magazine = panel.object().add<clip_size_manager>();
    // An empty entry 0, so that bullets[k] is the icon named bullet_k.
    magazine.bullets.emplace_back();
    for (int k = 1; k <= icons; ++k) {
        // Slots are 34 apart and 18 wide: round 1 starts at 14, and round 5 at 14 + 136 = 150,
        // ending at 168. The spent case then takes 194 to 212.
        const Rect slot{14.0f + 34.0f * static_cast<float>(k - 1), 8, 18, 48};
        Image& round = add_widget<Image>(world, "bullet_" + std::to_string(k), slot, &panel.object(), cartridge_brass);
        round.raycast_target = false;
        magazine.bullets.push_back(round.object().ref());
    }
    Image& spent = add_widget<Image>(world, "fired_bullet_anim", {24.0f + 34.0f * icons, 14, 18, 36}, &panel.object(),
                                     spent_brass);
    spent.raycast_target = false;
    spent.object().add<Animation>().add_clip({"fired_anim_1", spent_case_seconds, WrapMode::Once});
    spent.object().add<on_enable_anim>();
    // Starts inactive, so no spent case shows until this object is switched on.
    spent.object().set_active(false);
    magazine.fired_bullet_anim = spent.object().ref();
    return panel.object();
}

// Makes the two buttons, whose presses go to the player under the handler names given as strings;
// a renamed handler must be changed here too. The desktop keys get references to these same
// buttons and to the scope's slider, so both ways of control share one set of widgets. Returns the
// fire button's object.
Object& make_buttons(World& world, Object& player, Object& hud, const Overlays& o) {
    Button& fire = add_button(world, "shoot_btn", {1090, 610, 160, 160}, &hud, "FIRE", player, "shoot_pressed");
    fire.colour = palette::fire;
    Button& zoom = add_button(world, "zoom_btn", {1090, 450, 160, 120}, &hud, "SCOPE", player, "zoom_pressed");
    zoom.colour = palette::scope;
    desktop_controls& keys = world.create("desktop_controls").add<desktop_controls>();
    keys.fire_button = fire.ref<Button>();
    keys.zoom_button = zoom.ref<Button>();
    keys.zoom_slider = o.zoom_slider->ref<Slider>();
    return fire.object();
}

// Hidden until a wind is drawn: a small panel with the arrow turned to the wind and its strength.
void make_wind(World& world, Object& hud) {
    world.create("wind_manager").add<WindManager>();
    Image& panel = add_widget<Image>(world, "wind_display", {1000, 126, 270, 84}, &hud, palette::hud_panel);
    panel.raycast_target = false;
    // A margin of 7 on each side centres the arrow in the panel's height of 84. It ends at x 84,
    // and the strength text starts at 96.
    Image& arrow = add_widget<Image>(world, "wind_arrow", {14, 7, 70, 70}, &panel.object(), palette::white);
    arrow.picture_name = "wind_arrow";
    arrow.picture = make_wind_arrow_picture();
    arrow.raycast_target = false;
    Text& strength =
        add_label(world, "wind_strength", {96, 0, 164, 84}, &panel.object(), "", 30, TextAnchor::MiddleLeft);
    wind_display& display = panel.object().add<wind_display>();
    display.arrow = arrow.ref<Image>();
    display.strength_text = strength.ref<Text>();
}

void make_sensitivity_setting(World& world, Object* panel) {
    // A scene without a briefing panel simply gets no sensitivity setting.
    if (!panel) return;
    add_label(world, "sensitivity_caption", {60, 430, 220, 40}, panel, "Sensitivity", 24, TextAnchor::MiddleLeft);
    Slider& slider = add_widget<Slider>(world, "sen_slider", {290, 438, 250, 26}, panel, palette::button);
    slider.set_range(0.0f, 1.0f);
    sensitivity_value& setting = slider.object().add<sensitivity_value>();
    setting.sen_slider = slider.ref<Slider>();
    // The slider reports to its own object, which already carries sensitivity_value. Binding comes
    // last, so setting the range cannot call the handler.
    slider.bind(slider.object(), "on_slider_change");
}

// The rocket launcher (weapon 1 of the switcher) fires from just below the view. It has no
// on-screen fire button of its own: it holds no rockets unless some are granted.
void make_launcher(World& world, Object& player, Object& eye) {
    Object& launcher = world.create("rocket_launcher", &eye);
    Object& outer = world.create("missile_outer", &launcher);
    outer.transform().set_local_position({0.0f, -0.15f, 0.8f});
    WeaponLauncher& weapon = launcher.add<WeaponLauncher>();
    weapon.Owner = player.ref();
    weapon.is_rocket_launcher = true;
    weapon.Missile = player_rocket_template_name;
    weapon.MissileOuter = {outer.ref()};
    weapon.FireRate = 1.0f;
    weapon.Ammo = weapon.AmmoMax = 1;
    weapon.ReloadTime = 2.0f;
    weapon.Seeker = true;
    WeaponController& switcher = world.create("weapon_controller").add<WeaponController>();
    // The empty first entry is what puts the launcher at index 1.
    switcher.WeaponLists = {ObjectRef{}, launcher.ref()};
}

}  // namespace

// The helpers created without a parent, such as the wind manager and the weapon controller, and
// the widgets under the interface's panels are not children of the returned object, so removing
// the player alone leaves them in the world.
Object& make_player_rig(World& world, RigInterface& ui) {
    Object& player = world.create("Player");
    player.set_tag("Player");
    player.add<BoxCollider>(player_hit_volume_size, player_hit_volume_center).set_trigger(true);
    // Both stay null until make_cameras fills them in, so it has to run before anything below uses
    // them.
    Camera* view = nullptr;
    Camera* gun_view = nullptr;
    Object& main = make_cameras(world, player, view, gun_view);
    const Overlays overlays = make_overlays(world, ui.overlays);

    MouseLook& look = player.add<MouseLook>();
    look.slider_obj = overlays.zoom_slider->object().ref();
    look.slider_tex = overlays.zoom_slider->ref<Widget>();
    player.add<FPSInputController>();
    GunHanddle& holder = player.add<GunHanddle>();
    holder.FPScamera = view->ref<Camera>();
    FPSController& rig = player.add<FPSController>();
    rig.FPSCamera = view->ref<Camera>();
    rig.FPSmain = main.ref();
    rig.GunView = gun_view->ref<Camera>();

    player_damage_controller& health = player.add<player_damage_controller>();
    health.damage_shower_texture = overlays.damage_flash->ref<Image>();
    ui.cross_hair = overlays.non_zoom_panel->get<Image>();

    make_rifles(world, view->object(), *view, overlays, holder);
    const ObjectRef magazine = make_magazine_display(world, ui.hud).ref();
    // This needs the rifles to be in the holder already. The test skips the empty entry 0, which
    // has no gun to write to.
    for (const Ref<Gun>& gun : holder.Guns) {
        if (gun) gun->clip_size_panel = magazine;
    }
    make_launcher(world, player, view->object());
    ui.fire_button = &make_buttons(world, player, ui.hud, overlays);
    make_wind(world, ui.hud);
    make_sensitivity_setting(world, ui.start_panel);

    guided_golden_shot& guide = world.create("guided_golden_shot").add<guided_golden_shot>();
    guide.player = player.ref();
    // Listing the HUD panel covers its children too: the buttons, the magazine and the wind
    // display. The scope and cross-hair belong to the overlay layer and are not on this list.
    guide.objs_to_disable = {ui.hud.ref()};
    world.create("golden_bullet_setter").add<golden_bullet_setter>();
    return player;
}

}  // namespace bc
