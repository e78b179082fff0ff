#include "menus/levelSelection_Scroll.h"

#include <algorithm>

#include "menus/main_menu_1.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

const Widget* widget_of(const ObjectRef& ref) {
    const Object* object = ref.get();
    return object ? object->get<Widget>() : nullptr;
}

Vec2 centre_of(const Widget& widget) {
    const Rect r = widget.world_rect();
    return r.position() + r.size() * 0.5f;
}

}  // namespace

float levelSelection_Scroll::blend_factor(float frame_time, float time_scale, float speed) {
    // Nearly frozen game time would stop the list; it then moves a fifth of the way each frame.
    if (time_scale < 0.1f) return 0.2f;
    return std::clamp(frame_time * speed, 0.0f, 1.0f);
}

void levelSelection_Scroll::on_enable() {
    speed = aiming_speed;
    if (ScrollView* list = panel.get()) list->set_normalized_position({0.0f, 1.0f});
    start = true;
    const SettingsStore* store = world().service<SettingsStore>();
    unlocked_level_number = store ? main_menu_1::first_open_levels(*store) : 1;
    // A level beyond this mission's buttons (a later mission's) aims at the first button.
    if (static_cast<std::size_t>(unlocked_level_number) >= unlocked.size()) unlocked_level_number = 1;

    contacts_.assign(unlocked.size(), contact{});
    for (std::size_t j = 1; j < unlocked.size(); ++j) {
        if (const Widget* button = widget_of(unlocked[j])) contacts_[j].box = button->rect.size();
    }
    if (const contact* newest = contact_of(unlocked_level_number)) {
        coll_size_x = newest->box.x;
        coll_size_y = newest->box.y;
    }
    for (int j = 1; j < unlocked_level_number; ++j) {
        contact& c = contacts_[static_cast<std::size_t>(j)];
        c.rigid_body = false;
        c.collider = false;
    }
}

void levelSelection_Scroll::on_disable() {
    start = false;
    for (std::size_t j = 1; j < contacts_.size(); ++j) {
        contact& c = contacts_[j];
        if (!c.rigid_body) c.rigid_body = true;
        if (!c.collider) {
            c.collider = true;
            c.box = {coll_size_x, coll_size_y};
        }
    }
}

void levelSelection_Scroll::update() {
    check_contact();
    if (start) aim_at_last_button();
    if (!dragging) keep_within_ends();
}

void levelSelection_Scroll::StartDrag() { dragging = true; }

void levelSelection_Scroll::EndDrag() { dragging = false; }

bool levelSelection_Scroll::has_collider(int j) const {
    return j >= 1 && static_cast<std::size_t>(j) < contacts_.size() && contacts_[static_cast<std::size_t>(j)].collider;
}

Vec2 levelSelection_Scroll::collider_size(int j) const {
    return has_collider(j) ? contacts_[static_cast<std::size_t>(j)].box : Vec2(0.0f);
}

levelSelection_Scroll::contact* levelSelection_Scroll::contact_of(int j) {
    if (j < 1 || static_cast<std::size_t>(j) >= contacts_.size()) return nullptr;
    return &contacts_[static_cast<std::size_t>(j)];
}

// The list carries its buttons towards lower coordinates, so a button at or already past the
// marker has touched it: a frame's step can be longer than the contact distance, and a button
// that starts past the marker could never come back to it.
void levelSelection_Scroll::check_contact() {
    contact* newest = contact_of(unlocked_level_number);
    if (!newest || !newest->collider) return;
    const Widget* button = widget_of(unlocked[static_cast<std::size_t>(unlocked_level_number)]);
    const Widget* marker = widget_of(mid_coll);
    if (!button || !marker || !button->visible()) return;
    const Vec2 gap = centre_of(*button) - centre_of(*marker);
    const float along = Scroll_Type == selectType::HORIZONTAL ? gap.x : gap.y;
    if (along >= contact_distance) return;
    speed = settled_speed;
    start = false;
    newest->rigid_body = false;
    newest->collider = false;
}

void levelSelection_Scroll::aim_at_last_button() {
    if (bttn.empty()) return;
    // At the list's end the button cannot come nearer; the list stops aiming there.
    if (!move_towards(-button_coordinate(bttn.back()))) start = false;
}

// In design space y grows down, so both axes keep the list between minus its first button's
// coordinate and minus its last one's.
void levelSelection_Scroll::keep_within_ends() {
    if (bttn.empty()) return;
    const float coordinate = list_coordinate();
    const float first_end = -button_coordinate(bttn.front());
    const float last_end = -button_coordinate(bttn.back());
    if (coordinate > first_end) {
        move_towards(first_end);
    } else if (coordinate < last_end) {
        move_towards(last_end);
    }
}

bool levelSelection_Scroll::move_towards(float target) {
    ScrollView* list = panel.get();
    if (!list) return false;
    const Time& time = world().time();
    const float before = list_coordinate();
    const float step = (target - before) * blend_factor(time.delta, time.scale, speed);
    list->scroll_by(Scroll_Type == selectType::HORIZONTAL ? Vec2(step, 0.0f) : Vec2(0.0f, step));
    return list_coordinate() != before;
}

float levelSelection_Scroll::list_coordinate() const {
    const ScrollView* list = panel.get();
    if (!list) return 0.0f;
    const Vec2 offset = list->content_offset();
    return Scroll_Type == selectType::HORIZONTAL ? offset.x : offset.y;
}

float levelSelection_Scroll::button_coordinate(const ObjectRef& button) const {
    const Widget* widget = widget_of(button);
    if (!widget) return 0.0f;
    return Scroll_Type == selectType::HORIZONTAL ? widget->rect.x : widget->rect.y;
}

}  // namespace bc
