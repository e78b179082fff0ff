/*
 * Builds the widget trees of the cross-promotion placements and wires them to the ad behaviours.
 * Each add_ function creates the objects, copies addresses and names from the configuration into
 * the behaviour, hands it references to the widgets it drives, and binds the buttons by handler
 * name to the object that carries it. The preset pictures live in function-local statics, so they
 * can be painted ahead and then shared. Where the configuration has fewer games than there are
 * pictures, empty text fills the gaps.
 */
#include "content/cross_promotion_panels.h"

#include <memory>
#include <string>
#include <vector>

#include "ads/Custom_Interstitial.h"
#include "ads/Top_new_games.h"
#include "ads/check.h"
#include "ads/custom_banner_timer.h"
#include "ads/i_button_listner_script.h"
#include "ads/native_icon_ad.h"
#include "ads/timer_counter.h"
#include "content/promo_pictures.h"
#include "content/widget_builders.h"
#include "platform/ui/animator.h"

namespace bc {

namespace {

const Colour banner_colour{0.10f, 0.12f, 0.16f, 0.96f};
const Colour install_colour{0.20f, 0.65f, 0.30f, 1.0f};
const Colour timer_back{0.0f, 0.0f, 0.0f, 0.65f};
const Colour tag_colour{0.95f, 0.78f, 0.25f, 1.0f};
const Colour shade{0.0f, 0.0f, 0.0f, 0.5f};

// The picture stretches beyond the design space's sides, so that it fills windows wider than
// it up to twice as wide as high.
constexpr Rect full_screen{-160, 0, 1600, 800};
// How far full_screen reaches past the design space on the left. Children of the full-screen
// picture are placed from its own edge, so side is added to a design-space x: the install button's
// side + 470 lands at 470, and with a width of 340 it is centred on 640.
constexpr float side = 160.0f;

// The size of both picture sets and the loop bound in icon_presets, which indexes the icon set
// without a check of its own.
constexpr int preset_games = 5;

// The presets' pictures never change, so every menu and mission shares one set for the whole
// run: a scene built again does not paint a 1200 x 600 picture again in its first frame.
const std::vector<std::shared_ptr<Picture>>& interstitial_pictures() {
    // The language guarantees that a static like this is set up once even when two threads arrive
    // together, so the painting ahead may race with a scene being built.
    static const std::vector<std::shared_ptr<Picture>> pictures = make_promo_interstitial_pictures(preset_games);
    return pictures;
}

const std::vector<std::shared_ptr<Picture>>& icon_pictures() {
    static const std::vector<std::shared_ptr<Picture>> pictures = make_promo_icon_pictures(preset_games);
    return pictures;
}

const std::shared_ptr<Picture>& disc_picture() {
    static const std::shared_ptr<Picture> disc = make_disc_picture();
    return disc;
}

// The icon games, 1 .. 5 as in the catalogue, of the configuration's first five presets.
struct IconPresets {
    // The three lists run in parallel: one index means the same game in each.
    std::vector<std::shared_ptr<Picture>> images;
    std::vector<std::string> names;
    std::vector<std::string> links;
};

IconPresets icon_presets(const CrossPromotionConfig& config) {
    // Slot 0 is a filler, so that game n sits at index n: five presets give lists of six, and game
    // 1 comes from config.preset_games[0].
    IconPresets p{{nullptr}, {""}, {""}};
    const std::vector<std::shared_ptr<Picture>>& pictures = icon_pictures();
    for (int i = 0; i < preset_games; ++i) {
        const auto at = static_cast<std::size_t>(i);
        p.images.push_back(pictures[at]);
        // With three configured games, at values 3 and 4 get an empty name and link but keep their
        // picture, so the lists stay equally long.
        p.names.push_back(at < config.preset_games.size() ? config.preset_games[at].name : "");
        p.links.push_back(at < config.preset_games.size() ? config.preset_games[at].link : "");
    }
    return p;
}

// For decoration only: with raycast_target off, a tap goes through the picture to the widget that
// should get it.
Image& add_picture(World& world, std::string name, Rect rect, Object& parent, Colour colour = palette::white) {
    Image& image = add_widget<Image>(world, std::move(name), rect, &parent, colour);
    image.raycast_target = false;
    return image;
}

// The countdown over the close button: a ring filling down and the seconds left. It takes
// the taps meant for the button under it until it hides itself.
Object& add_countdown(World& world, Object& parent, Rect rect) {
    const std::shared_ptr<Picture>& disc = disc_picture();
    // Made with add_widget and not add_picture, which would let the taps through to the close
    // button.
    Image& back = add_widget<Image>(world, "inst_timer", rect, &parent, timer_back);
    back.picture = disc;
    timer_counter& timer = back.object().add<timer_counter>();
    Image& ring = add_picture(world, "inst_timer_fill", {0, 0, rect.w, rect.h}, back.object(), tag_colour);
    ring.picture = disc;
    timer.filling_image = ring.ref<Image>();
    // Taking 16 off each side and moving by 8 leaves a rim of 8 in which the ring shows: an 86
    // square gets a 70 face. The label uses the unmoved rectangle because its parent, the face,
    // has already been moved.
    const Rect middle{0, 0, rect.w - 16, rect.h - 16};
    Image& face = add_picture(world, "inst_timer_face", middle.moved({8, 8}), back.object(), palette::black);
    face.picture = disc;
    timer.counter_text = add_label(world, "inst_timer_seconds", middle, &face.object(), "5", 34).ref<Text>();
    return back.object();
}

}  // namespace

// rgba() is called for its effect and the result dropped. The pictures stay in the statics, so the
// scenes find them already painted.
void paint_cross_promotion_pictures() {
    for (const auto& picture : interstitial_pictures()) picture->rgba();
    for (const auto& picture : icon_pictures()) picture->rgba();
    disc_picture()->rgba();
}

Object& add_cross_promotion_interstitial(World& world, const CrossPromotionConfig& config) {
    Object& root = world.create("cross_promotion_interstitial");
    Custom_Interstitial& inst = root.add<Custom_Interstitial>();
    inst.privacy_page = config.privacy_page;
    inst.inst_images = interstitial_pictures();
    // The links follow the number of pictures, not of configured games, so both lists have the
    // same length. Unlike the icon lists they count from 0.
    for (std::size_t i = 0; i < inst.inst_images.size(); ++i) {
        inst.links.push_back(i < config.preset_games.size() ? config.preset_games[i].link : "");
    }

    Image& picture = add_widget<Image>(world, "inst_bg", full_screen, &root, palette::white);
    picture.picture = inst.inst_images.front();
    inst.inst_bg = picture.ref<Image>();
    Image& tag = add_picture(world, "inst_ad_tag", {side + 24, 24, 70, 40}, picture.object(), tag_colour);
    add_label(world, "caption", {0, 0, 70, 40}, &tag.object(), "Ad", 26);
    // The handlers are named by text and looked for on root, where Custom_Interstitial sits, so
    // renaming one means changing the text here as well.
    Button& install = add_button(world, "inst_install_btn", {side + 470, 690, 340, 84}, &picture.object(), "Install",
                                 root, "open_game");
    install.colour = install_colour;
    Button& privacy = add_button(world, "inst_privacy_btn", {side + 24, 712, 200, 60}, &picture.object(), "Privacy",
                                 root, "open_privacy");
    privacy.colour = shade;
    // In the design space this is x 1170 to 1256, which leaves 24 to the right edge at 1280, the
    // same as the gap at the top.
    const Rect close{side + 1280 - 110, 24, 86, 86};
    Button& close_button = add_button(world, "inst_close_btn", close, &picture.object(), "X", root, "UI_Close_btn");
    close_button.colour = shade;
    // Added after the close button and with the same rectangle, so that it lies exactly over it.
    inst.TimerImageObj = add_countdown(world, picture.object(), close).ref();
    return root;
}

Object& add_cross_promotion_banner(World& world, Object& canvas, const CrossPromotionConfig& config) {
    Object& root = world.create("cross_promotion_banner", &canvas);
    custom_banner_timer& banner = root.add<custom_banner_timer>();
    // A local copy made for this banner, so its lists can be moved out; the pictures themselves
    // stay shared.
    IconPresets presets = icon_presets(config);
    banner.game_images = std::move(presets.images);
    banner.game_names = std::move(presets.names);
    banner.games_links = std::move(presets.links);

    // The strip ends at 738 + 62 = 800, the bottom of the design space, and its middle is 200 +
    // 440 = 640; the anchor names that same bottom centre.
    Image& strip = add_widget<Image>(world, "custom_banner", {200, 738, 880, 62}, &root, banner_colour);
    strip.anchor = {0.5f, 1.0f};
    // The behaviour sits on root and is given the strip, a child, so hiding the strip does not
    // switch the behaviour off.
    banner.banner_obj = strip.object().ref();
    Image& tag = add_picture(world, "banner_ad_tag", {12, 15, 44, 32}, strip.object(), tag_colour);
    add_label(world, "caption", {0, 0, 44, 32}, &tag.object(), "Ad", 20);
    banner.icon = add_picture(world, "banner_icon", {68, 5, 52, 52}, strip.object()).ref<Image>();
    banner.game_name = add_label(world, "banner_game_name", {136, 5, 480, 52}, &strip.object(), "", 30,
                                 TextAnchor::MiddleLeft)
                           .ref<Text>();
    Button& install = add_button(world, "banner_install_btn", {648, 7, 220, 48}, &strip.object(), "Install", root,
                                 "open_link");
    install.colour = install_colour;
    return root;
}

// The ad behaviour and the "i" button's toggle both sit on the panel, so the placement's buttons
// are bound to the panel and not to themselves.
void add_menu_icon_placements(World& world, Object& main_panel, const CrossPromotionConfig& config) {
    Image& panel = add_widget<Image>(world, "native_icon_ad", {490, 0, 300, 300}, &main_panel, palette::panel);
    native_icon_ad& ad = panel.object().add<native_icon_ad>();
    ad.privacy_page = config.privacy_page;
    IconPresets presets = icon_presets(config);
    ad.game_images = std::move(presets.images);
    ad.game_names = std::move(presets.names);
    ad.games_links = std::move(presets.links);

    // Made first, so the icon lies over it while it is tucked away; it slides out to the top
    // of the placement, between the "Ad" mark and the "i" button.
    Button& sponsored = add_button(world, "sponsored_btn", {75, 118, 150, 44}, &panel.object(), "Privacy",
                                   panel.object(), "open_sponsored_link");
    sponsored.colour = shade;
    Animator& slide = sponsored.object().add<Animator>();
    // Offsets from where the button was placed: moving out takes it from (75, 118) to (96, 10). It
    // is 150 wide and so ends at 246, between the "Ad" mark, which ends at 54, and the "i" button,
    // which starts at 250.
    slide.poses = {{"move_out", {21.0f, -108.0f}}, {"move_back", {0.0f, 0.0f}}};
    sponsored.object().add<check>();

    // The clear button takes the taps and the icon inside it is only a picture. Its area, x 70 to
    // 230 and y 60 to 220, covers the whole tucked-away privacy button.
    Button& icon_button = add_widget<Button>(world, "native_icon_btn", {70, 60, 160, 160}, &panel.object(), palette::clear);
    icon_button.bind(panel.object(), "open_link");
    ad.icon = add_picture(world, "native_icon", {0, 0, 160, 160}, icon_button.object()).ref<Image>();
    ad.game_name = add_label(world, "native_game_name", {10, 228, 280, 56}, &panel.object(), "", 30).ref<Text>();
    Image& tag = add_picture(world, "native_ad_tag", {10, 10, 44, 32}, panel.object(), tag_colour);
    add_label(world, "caption", {0, 0, 44, 32}, &tag.object(), "Ad", 20);
    Button& info = add_button(world, "native_i_btn", {250, 10, 40, 40}, &panel.object(), "i", panel.object(),
                              "i_button_listner");
    info.colour = shade;
    i_button_listner_script& toggle = panel.object().add<i_button_listner_script>();
    toggle.privacy_policy_button = sponsored.object().ref();
    // The first press slides the privacy button out.
    toggle.alter = true;

    // A child of the main panel and not of the ad panel, so hiding the placement leaves it in
    // view. It carries its own behaviour and is therefore bound to itself.
    Button& new_games = add_widget<Button>(world, "new_games_btn", {490, 320, 300, 76}, &main_panel, palette::button);
    new_games.object().add<Top_new_games>();
    new_games.bind(new_games.object(), "open_top_new_game");
    add_label(world, "caption", {0, 0, 300, 76}, &new_games.object(), "New Games", 32);
}

}  // namespace bc
