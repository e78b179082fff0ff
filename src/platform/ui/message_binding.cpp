/*
 * Delivers a widget's event to a bound object by message, choosing between the binding's own
 * argument and the widget's value.
 */
#include "platform/ui/message_binding.h"

#include <string>
#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace bc {

MessageBinding::MessageBinding(Object& target, Msg handler, Value arg)
    : target_(target.ref()), handler_(handler), arg_(std::move(arg)) {}

void MessageBinding::send(World& world, const Value& value) const {
    Object* target = target_.get();
    if (!target) {
        world.log().write("UI binding " + std::string(handler_.name()) + " has lost its target");
        return;
    }
    // Monostate marks a binding made without an argument; a bound 0 or false still counts as one.
    const bool has_own_arg = !std::holds_alternative<std::monostate>(arg_);
    world.send_message(*target, handler_, has_own_arg ? arg_ : value, true);
}

}  // namespace bc
