#include "menus/LevelSelectionScroll.h"

#include "menus/level_selection_locking.h"
#include "menus/main_menu_1.h"
#include "platform/input/input.h"
#include "platform/services/settings_store.h"

namespace bc {

namespace {

Vec2 place_of(const Object* object) {
    const Widget* widget = object ? object->get<Widget>() : nullptr;
    return widget ? widget->world_rect().position() : Vec2(0.0f);
}

}  // namespace

void LevelSelectionScroll::on_enable() {
    if (ScrollView* list = panel.get()) OriginalPos_PanelObj = list->normalized_position();
    start_sequence(aim_at_newest_level());
}

// One frame later, so the level buttons have been locked or opened for this showing.
Task LevelSelectionScroll::aim_at_newest_level() {
    co_await next_frame();
    time_Fac = 1.0f / frames;
    ScrollView* list = panel.get();
    const level_selection_locking* buttons = level_buttons.get();
    if (!list || !buttons) co_return;
    const SettingsStore* store = world().service<SettingsStore>();
    Levels_Unlocked = store ? main_menu_1::first_open_levels(*store) : 1;
    UnLocked_Level = Levels_Unlocked > 30 ? 1 : Levels_Unlocked;
    if (UnLocked_Level < 1 || static_cast<std::size_t>(UnLocked_Level) >= buttons->unlocked_levels.size()) co_return;

    const Vec2 mark = place_of(Com1.get());
    const Vec2 newest = place_of(buttons->unlocked_levels[static_cast<std::size_t>(UnLocked_Level)].get());
    const bool horizontal = Scroll_Type == selectType::HORIZONTAL;
    // Signed, so that a level before the mark is brought forward to it rather than pushed
    // further out of view; the list's ends hold it where the level cannot reach the mark.
    distance = horizontal ? newest.x - mark.x : newest.y - mark.y;
    // The target is where a finger moving the list by that distance would leave it.
    InitalPos = list->normalized_position();
    list->scroll_by(horizontal ? Vec2(-distance, 0.0f) : Vec2(0.0f, -distance));
    DestPos = list->normalized_position();
    list->set_normalized_position(InitalPos);
    start = true;
}

void LevelSelectionScroll::update() {
    const float notches = world().system<Input>().scroll_delta();
    if (notches != 0.0f) scroll_wheel(notches);
    if (!start) return;
    if (time_Fac > 1.0f) {
        start = false;
        return;
    }
    if (ScrollView* list = panel.get()) list->set_normalized_position(InitalPos + (DestPos - InitalPos) * time_Fac);
    time_Fac += 1.0f / frames;
}

// A notch away from the player shows earlier levels, as on any list.
void LevelSelectionScroll::scroll_wheel(float notches) {
    ScrollView* list = panel.get();
    if (!list || !list->visible()) return;
    start = false;
    const float move = notches * wheel_step;
    list->scroll_by(Scroll_Type == selectType::HORIZONTAL ? Vec2(move, 0.0f) : Vec2(0.0f, move));
}

void LevelSelectionScroll::StartDrag() { start = false; }

void LevelSelectionScroll::on_disable() {
    start = false;
    if (ScrollView* list = panel.get()) list->set_normalized_position(OriginalPos_PanelObj);
}

}  // namespace bc
