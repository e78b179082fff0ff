/*
 * Builds the game's opening scene out of widgets and hands their references to one controller. The
 * controller component is created first because the loading bar and the consent buttons are wired
 * to it as they are made. The loading panel and the consent dialog both start inactive, and the
 * controller holds a reference to each. Once the widgets stand, a job for the menu's music and
 * pictures is queued on the world's background warm-up.
 */
#include "content/startup_scene.h"

#include <string>
#include <utility>

#include "ads/fake_loading.h"
#include "ads/read_date.h"
#include "content/shop_panels.h"
#include "core/preloadingscene.h"
#include "core/show_values.h"
#include "content/cross_promotion_panels.h"
#include "content/island_backdrop.h"
#include "content/music_synth.h"
#include "content/widget_builders.h"
#include "platform/engine/world.h"
#include "platform/media/background_warmup.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bc {

namespace {

const Colour panel_colour{0.16f, 0.19f, 0.25f, 0.95f};
const Colour button_colour{0.85f, 0.62f, 0.18f, 1.0f};
const Colour bar_back_colour{0.25f, 0.27f, 0.30f, 1.0f};
const Colour bar_colour{0.95f, 0.78f, 0.25f, 1.0f};
// Alpha 0 draws nothing: for images that serve only as a parent and a frame of reference for their
// children.
const Colour clear{0.0f, 0.0f, 0.0f, 0.0f};

// Child rects are relative to their parent, so the bar at {0, 0} lies exactly over its backing,
// which sits 60 below the panel's top. The panel is centred across the 1280 canvas: 340 + 600 +
// 340.
Object& add_loading_panel(World& world, Object& canvas, preloadingscene& controller) {
    Image& panel = add_widget<Image>(world, "loading_panel", {340, 560, 600, 110}, &canvas, clear);
    add_label(world, "loading_label", {0, 0, 600, 40}, &panel.object(), "Loading...", 28);
    Image& back = add_widget<Image>(world, "loading_bar_back", {0, 60, 600, 30}, &panel.object(), bar_back_colour);
    Image& bar = add_widget<Image>(world, "loading_bar", {0, 0, 600, 30}, &back.object(), bar_colour);
    fake_loading& loading = bar.object().add<fake_loading>();
    // The menu loads in the background well within the second; the bar need only be seen filling.
    loading.timeToLoad = 1.0f;
    // The loading component gets the image it fills and the controller it works with. Both must
    // exist by now, which is why the controller is passed in.
    loading.buttonToLoad = bar.ref<Image>();
    loading.preloadingscene_script = controller.ref<preloadingscene>();
    panel.object().set_active(false);
    return panel.object();
}

Object& add_consent_dialog(World& world, Object& canvas, Object& controller) {
    Image& dialog = add_widget<Image>(world, "dialog", {240, 300, 800, 400}, &canvas, panel_colour);
    add_label(world, "consent_title", {40, 24, 720, 50}, &dialog.object(), "Ads in Brindlecrest", 36);
    add_label(world, "consent_question", {40, 90, 720, 170}, &dialog.object(),
              "Ads keep the game free. With your consent the ad networks may use this device's advertising "
              "id and your country to pick ads that suit your interests. Your answer is kept; you are "
              "asked once.",
              24);
    const struct {
        const char* name;
        const char* caption;
        float x;
        bool answer;
    } answers[] = {{"consent_yes", "Accept", 140, true}, {"consent_no", "Deny", 460, false}};
    // The two buttons sit evenly in the 800 wide dialog: Accept covers 140 to 340 and Deny 460 to
    // 660, leaving 140 free at either side.
    for (const auto& a : answers) {
        Button& button = add_widget<Button>(world, a.name, {a.x, 290, 200, 80}, &dialog.object(), button_colour);
        // Both buttons go to the same handler, found by its name on the controller's object; only
        // the bound bool tells them apart. Deny therefore also calls "yes_consent", with false.
        button.bind(controller, "yes_consent", a.answer);
        add_label(world, "caption", {0, 0, 200, 80}, &button.object(), a.caption, 32);
    }
    dialog.object().set_active(false);
    return dialog.object();
}

void build_startup(World& world) {
    Object& root = world.create("preloadingscene");
    preloadingscene& controller = root.add<preloadingscene>();
    // The date reader lives on an object of its own, and the controller keeps a reference to that
    // object, not to the component.
    controller.date_checker = world.create("date_checker").add<read_date>().object().ref();

    add_island_backdrop(world);
    Object& canvas = add_widget<Image>(world, "background", {0, 0, 1280, 800}, nullptr, clear).object();
    // The canvas covers the whole 1280 by 800 design area, so it must not be a target for taps
    // itself.
    canvas.get<Image>()->raycast_target = false;
    add_label(world, "title", {290, 170, 700, 120}, &canvas, "Brindlecrest", 72);
    add_coin_display(world, add_right_edge_layer(world));
    controller.loading_panel = add_loading_panel(world, canvas, controller).ref();
    controller.dialog = add_consent_dialog(world, canvas, root).ref();
    add_ads_obj(world);
    add_progress_notice(world);
    // The menu's first frame would otherwise synthesise its music and paint the cross-promotion
    // pictures; the start-up makes them while its loading bar fills.
    world.system<BackgroundWarmup>().add([] {
        // The returned samples are dropped, as the call is made for the work it sets off. The job
        // captures nothing, so it doesn't depend on any object of this scene still being there.
        game_music(GameMusic::menu)->samples();
        paint_cross_promotion_pictures();
    });
}

}  // namespace

void register_startup_scene(World& world) { world.scenes().add("startup", 0, build_startup); }

}  // namespace bc
