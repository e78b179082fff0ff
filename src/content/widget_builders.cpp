/*
 * Builds the scenes' labels, buttons and small composite displays, and sets the window anchor each
 * group keeps to. Labels and buttons go through add_widget, and the coin display and progress
 * notice are put together from them. Pinning reads the rects already set and covers only the
 * widgets present at the call, so it has to follow the building.
 */
#include "content/widget_builders.h"

#include "core/progress_notice.h"
#include "core/show_values.h"
#include "platform/ui/ui.h"

namespace bc {

Text& add_label(World& world, std::string name, Rect rect, Object* parent, std::string words, int font_size,
                TextAnchor alignment) {
    Text& label = add_widget<Text>(world, std::move(name), rect, parent);
    label.text = std::move(words);
    label.font_size = font_size;
    label.alignment = alignment;
    // The caption lies over its button, so it must let taps through to it.
    label.raycast_target = false;
    return label;
}

Button& add_button(World& world, std::string name, Rect rect, Object* parent, std::string caption, Object& target,
                   std::string handler, Value arg) {
    Button& button = add_widget<Button>(world, std::move(name), rect, parent, palette::button);
    button.bind(target, std::move(handler), std::move(arg));
    // A child's rect is relative to its parent, so 0, 0 with the button's own size centres the
    // caption on it.
    add_label(world, "caption", {0, 0, rect.w, rect.h}, &button.object(), std::move(caption), 30);
    return button;
}

Vec2 nearest_edges(const Rect& rect) {
    // A centre exactly on a bound counts as middle. The coins label at x 980, 130 wide, has its
    // centre at 1045, past 853.3, and gives 1; its vertical centre of 44 is below 266.7 and gives
    // 0.
    const auto third = [](float centre, float size) { return centre < size / 3.0f ? 0.0f : centre > size * 2.0f / 3.0f ? 1.0f : 0.5f; };
    return {third(rect.x + rect.w * 0.5f, Ui::design_width), third(rect.y + rect.h * 0.5f, Ui::design_height)};
}

namespace {

// Calls `pin` on each widget under `object` that has no widget above it within the subtree.
template <class Pin>
void for_each_outer_widget(Object& object, const Pin& pin) {
    // The descent stops at the first widget: those inside it keep their anchors, and a root that
    // is itself a widget is the only one pinned.
    if (Widget* widget = object.get<Widget>()) {
        pin(*widget);
        return;
    }
    for (Object* child : object.transform().children()) for_each_outer_widget(*child, pin);
}

}  // namespace

void pin_to_edges(Object& root) {
    for_each_outer_widget(root, [](Widget& widget) { widget.anchor = nearest_edges(widget.rect); });
}

void pin_to(Object& root, Vec2 anchor) {
    for_each_outer_widget(root, [anchor](Widget& widget) { widget.anchor = anchor; });
}

void add_coin_display(World& world, Object& canvas) {
    add_label(world, "coins_label", {980, 24, 130, 40}, &canvas, "Coins", 28, TextAnchor::MiddleRight);
    Text& value = add_label(world, "coins_value", {1120, 24, 140, 40}, &canvas, "", 28, TextAnchor::MiddleLeft);
    show_values& display = value.object().add<show_values>();
    display.type = show_values::value_type::coins;
    display.text = value.ref<Text>();
}

void add_progress_notice(World& world) {
    Object& root = world.create("progress_notice");
    progress_notice& notice = root.add<progress_notice>();
    // Below the panels' buttons and left of the fire button, so no way on is covered.
    Image& panel = add_widget<Image>(world, "progress_notice_panel", {230, 690, 850, 106}, &root, palette::popup);
    notice.panel = panel.object().ref();
    notice.message = add_label(world, "progress_notice_text", {14, 4, 690, 98}, &panel.object(), "", 16,
                               TextAnchor::MiddleLeft)
                         .ref<Text>();
    // OK is bound to the root, which holds the notice component, not to the panel it sits on.
    Button& ok = add_button(world, "progress_notice_ok", {716, 23, 120, 60}, &panel.object(), "OK", root, "ok_pressed");
    notice.ok_button = ok.object().ref();
    // Only the panel is hidden; the root stays active with its component.
    panel.object().set_active(false);
}

}  // namespace bc
