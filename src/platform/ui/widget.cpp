#include "platform/ui/widget.h"

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/ui/ui.h"

namespace bc {

void Widget::awake() {
    // Taps reach widgets only through the Ui system, so the first widget brings it in.
    world().system<Ui>();
}

Object* Widget::parent_widget_object() const {
    for (Object* o = transform().parent(); o; o = o->transform().parent()) {
        if (o->get<Widget>()) return o;
    }
    return nullptr;
}

Rect Widget::world_rect() const {
    Object* parent = parent_widget_object();
    if (!parent) {
        const Ui* ui = world().find_system<Ui>();
        return ui ? rect.moved((anchor - Vec2(0.5f)) * 2.0f * ui->spare_design_margin()) : rect;
    }
    Vec2 origin = parent->get<Widget>()->world_rect().position();
    for (const Widget* w : parent->get_all<Widget>()) origin += w->child_offset();
    return rect.moved(origin);
}

bool Widget::send_bindings(const std::vector<MessageBinding>& bindings, const Value& value) {
    // A handler may bind more or remove this widget, so the list is copied first.
    const std::vector<MessageBinding> calls = bindings;
    const Ref<Widget> self = ref<Widget>();
    for (const MessageBinding& b : calls) {
        if (!self) return false;
        b.send(world(), value);
    }
    return static_cast<bool>(self);
}

}  // namespace bc
