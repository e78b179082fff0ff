#include "menus/menu_keys.h"

#include <algorithm>

#include "ads/ad_policy.h"
#include "platform/input/input.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui.h"

namespace bc {

namespace {

bool held_shift(const Input& input) { return input.key_held("Left Shift") || input.key_held("Right Shift"); }

Vec2 centre_of(const Rect& r) { return r.position() + r.size() * 0.5f; }

bool inside(const Object& object, const Object& ancestor) {
    for (const Object* o = &object; o; o = o->transform().parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

ScrollView* scroll_view_around(const Object& object) {
    for (const Object* o = object.transform().parent(); o; o = o->transform().parent()) {
        if (auto* view = o->get<ScrollView>()) return view;
    }
    return nullptr;
}

// Whether a tap at the middle of the view would reach the view or what lies in it.
bool view_on_top(const Ui& ui, const ScrollView& view) {
    const Widget* hit = ui.hit_test(ui.to_screen(centre_of(view.world_rect())));
    return hit && inside(hit->object(), view.object());
}

// Scrolls the view around the button, if any, until the whole button shows in it.
void bring_into_view(const Button& button) {
    ScrollView* view = scroll_view_around(button.object());
    if (!view) return;
    const Rect v = view->world_rect();
    const Rect r = button.world_rect();
    constexpr float margin = 20.0f;
    Vec2 move{0.0f};
    if (r.x < v.x) move.x = v.x - r.x + margin;
    if (r.x + r.w > v.x + v.w) move.x = (v.x + v.w) - (r.x + r.w) - margin;
    if (r.y < v.y) move.y = v.y - r.y + margin;
    if (r.y + r.h > v.y + v.h) move.y = (v.y + v.h) - (r.y + r.h) - margin;
    view->scroll_by(move);
}

}  // namespace

void menu_keys::update() {
    if (const Object* screen = blocking_screen.get(); screen && screen->active_in_hierarchy()) {
        show_frame();
        return;
    }
    const Input& input = world().system<Input>();
    // While a text field is edited, the keys type.
    if (input.keyboard_taken()) {
        show_frame();
        return;
    }
    if (input.key_pressed("Escape") && !ad_policy::full_screen_ad_up(world())) {
        if (Object* target = back_target.get()) world().send_message(*target, "escape_pressed"_msg, {}, false);
    }
    if (input.key_pressed("Tab")) move_focus(held_shift(input) ? -1 : 1);
    if (input.key_pressed("Down") || input.key_pressed("Right")) move_focus(1);
    if (input.key_pressed("Up") || input.key_pressed("Left")) move_focus(-1);
    if (input.key_pressed("Return") || input.key_pressed("Keypad Enter")) {
        const std::vector<Button*> buttons = reachable_buttons();
        Button* button = focused_.get();
        if (button && std::find(buttons.begin(), buttons.end(), button) != buttons.end()) {
            world().system<Ui>().press(button->object());
        }
    }
    show_frame();
}

// Buttons shown, interactable and on top at their centre, so those under a pop-up are
// skipped; a button scrolled out of its list's view counts while the list is on top, since
// focusing it scrolls it into view.
std::vector<Button*> menu_keys::reachable_buttons() const {
    Ui& ui = world().system<Ui>();
    std::vector<Button*> buttons;
    for (const PlacedWidget& placed : ui.layout()) {
        auto* button = dynamic_cast<Button*>(placed.widget);
        if (!button || !button->interactable) continue;
        const Vec2 centre = centre_of(placed.rect);
        if (placed.clip && !placed.clip->contains(centre)) {
            const ScrollView* view = scroll_view_around(button->object());
            if (view && view_on_top(ui, *view)) buttons.push_back(button);
            continue;
        }
        if (ui.hit_test(ui.to_screen(centre)) == button) buttons.push_back(button);
    }
    return buttons;
}

void menu_keys::move_focus(int step) {
    const std::vector<Button*> buttons = reachable_buttons();
    if (buttons.empty()) {
        focused_ = {};
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
    const int count = static_cast<int>(buttons.size());
    int next = step > 0 ? 0 : count - 1;
    if (at != buttons.end()) next = (static_cast<int>(at - buttons.begin()) + step + count) % count;
    Button* button = buttons[static_cast<std::size_t>(next)];
    bring_into_view(*button);
    focused_ = button->ref<Button>();
}

// The frame follows its button, and hides while the button is hidden or covered.
void menu_keys::show_frame() {
    Image* frame = focus_frame.get();
    if (!frame) return;
    Button* button = focused_.get();
    Ui& ui = world().system<Ui>();
    const Rect r = button ? button->world_rect() : Rect{};
    const bool on =
        button && button->visible() && button->interactable && ui.hit_test(ui.to_screen(centre_of(r))) == button;
    frame->object().set_active(on);
    if (!on) return;
    constexpr float border = 6.0f;
    frame->rect = {r.x - border, r.y - border, r.w + 2 * border, r.h + 2 * border};
}

}  // namespace bc
