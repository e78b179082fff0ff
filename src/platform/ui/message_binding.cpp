#include "platform/ui/message_binding.h"

#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace bc {

MessageBinding::MessageBinding(Object& target, std::string handler, Value arg)
    : target_(target.ref()), handler_(std::move(handler)), hash_(hash_name(handler_)), arg_(std::move(arg)) {}

void MessageBinding::send(World& world, const Value& value) const {
    Object* target = target_.get();
    if (!target) {
        world.log().write("UI binding " + handler_ + " has lost its target");
        return;
    }
    // Msg has no constructor from a hash, so the stored hash replaces the one of an empty name.
    Msg name(std::string_view{});
    name.hash = hash_;
    name.name = handler_;
    const bool has_own_arg = !std::holds_alternative<std::monostate>(arg_);
    world.send_message(*target, name, has_own_arg ? arg_ : value, true);
}

}  // namespace bc
