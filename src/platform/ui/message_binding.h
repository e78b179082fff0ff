#pragma once

#include "platform/engine/msg.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/value.h"

namespace bc {

class Object;
class World;

// A handler on a target object that a widget calls, as a scene binds it: the name is interned
// once, here. A binding with its own argument always sends that; one without sends the
// widget's value (a slider's float, a dropdown's index).
class MessageBinding {
public:
    MessageBinding(Object& target, Msg handler, Value arg = {});

    Object* target() const { return target_.get(); }
    Msg handler() const { return handler_; }
    const Value& arg() const { return arg_; }

    // Sends the handler to the target, requiring a receiver; a target that was removed is
    // logged instead.
    void send(World& world, const Value& value) const;

private:
    ObjectRef target_;
    Msg handler_;
    Value arg_;
};

}  // namespace bc
