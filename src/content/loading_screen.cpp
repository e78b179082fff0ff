/*
 * Builds the loading screen as a tree of widgets and gives loading_text, which sits on the root,
 * references to the parts that change: dots, tips, bar and percentage. The root is hidden as the
 * last step, once the tree is complete.
 */
#include "content/loading_screen.h"

#include <string>

#include "content/widget_builders.h"
#include "core/loading_text.h"

namespace bc {

namespace {

const char* const tips[] = {
    "Tip: hold your breath by steadying the scope before you fire.",
    "Tip: the wind pushes your bullet; aim a little into it.",
    "Tip: hits near the centre of a board score the most points.",
    "Tip: upgrade your rifle's zoom to reach the far boards.",
    "Tip: soldiers who spot you fire back; take them first.",
};

const Colour screen_colour{0.05f, 0.07f, 0.10f, 1.0f};
const Colour bar_back_colour{0.25f, 0.27f, 0.30f, 1.0f};
const Colour bar_colour{0.95f, 0.78f, 0.25f, 1.0f};

}  // namespace

Object& add_loading_screen(World& world) {
    Image& screen = add_widget<Image>(world, "loading_screen", {0, 0, 1280, 800}, nullptr, screen_colour);
    Object& root = screen.object();
    loading_text& loading = root.add<loading_text>();
    add_label(world, "loading_title", {290, 220, 700, 90}, &root, "Loading", 56);
    // The dots are a separate left-aligned label, so changing their number does not shift the
    // title.
    loading.loading_string =
        add_label(world, "loading_dots", {840, 220, 120, 90}, &root, "...", 56, TextAnchor::MiddleLeft).ref<Text>();
    // The tips share one rectangle, so showing more than one at a time would draw them over each
    // other.
    for (std::size_t i = 0; i < std::size(tips); ++i) {
        Text& tip = add_label(world, "loading_tip_" + std::to_string(i), {140, 340, 1000, 80}, &root, tips[i], 30);
        loading.tips.push_back(tip.object().ref());
    }
    Image& back = add_widget<Image>(world, "loading_bar_back", {240, 470, 800, 36}, &root, bar_back_colour);
    // A child of the back image, so its position counts from there: at (0, 0) with the same size
    // it covers the back exactly when full.
    Image& bar = add_widget<Image>(world, "loading_bar", {0, 0, 800, 36}, &back.object(), bar_colour);
    bar.fill_method = FillMethod::Horizontal;
    bar.set_fill_amount(0.0f);
    loading.loading_bar = bar.ref<Image>();
    loading.percentage_loaded = add_label(world, "loading_percentage", {540, 520, 200, 60}, &root, "0%", 40).ref<Text>();
    add_button(world, "loading_continue", {540, 620, 200, 70}, &root, "Continue", root, "onlick_next_pressed");
    root.set_active(false);
    return root;
}

}  // namespace bc
