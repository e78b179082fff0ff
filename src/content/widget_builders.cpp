#include "content/widget_builders.h"

#include "core/progress_notice.h"
#include "core/show_values.h"

namespace bc {

Text& add_label(World& world, std::string name, Rect rect, Object* parent, std::string words, int font_size,
                TextAnchor alignment) {
    Text& label = add_widget<Text>(world, std::move(name), rect, parent);
    label.text = std::move(words);
    label.font_size = font_size;
    label.alignment = alignment;
    label.raycast_target = false;
    return label;
}

Button& add_button(World& world, std::string name, Rect rect, Object* parent, std::string caption, Object& target,
                   std::string handler, Value arg) {
    Button& button = add_widget<Button>(world, std::move(name), rect, parent, palette::button);
    button.bind(target, std::move(handler), std::move(arg));
    add_label(world, "caption", {0, 0, rect.w, rect.h}, &button.object(), std::move(caption), 30);
    return button;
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
    Button& ok = add_button(world, "progress_notice_ok", {716, 23, 120, 60}, &panel.object(), "OK", root, "ok_pressed");
    notice.ok_button = ok.object().ref();
    panel.object().set_active(false);
}

}  // namespace bc
