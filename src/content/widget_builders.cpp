#include "content/widget_builders.h"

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

}  // namespace bc
