/*
 * Holds an object's own state and passes to its world what concerns others: a changed tag, a
 * change of effective activity, new components and messages. Both activation paths work out the
 * wanted state from the own flag and the parent's cached state, and call the world only when it
 * differs from the cached one.
 */
#include "platform/engine/object.h"

#include <utility>

#include "platform/engine/world.h"

namespace bc {

Object::Object(World& world, std::string name, std::uint64_t serial)
    : world_(world), cell_(std::make_shared<Object*>(this)), serial_(serial), name_(std::move(name)), transform_(*this) {}

// Handles share this cell, so they give null from here on, even in the destructors of the
// components, which run after this body.
Object::~Object() { *cell_ = nullptr; }

void Object::set_tag(std::string tag) {
    if (tag == tag_) return;
    const std::uint64_t old_hash = std::exchange(tag_hash_, hash_name(tag));
    tag_ = std::move(tag);
    world_.tag_changed(*this, old_hash);
}

void Object::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        world_.log().write("layer " + std::to_string(layer) + " of " + name_ + " is outside 0..31");
        return;
    }
    layer_ = layer;
}

void Object::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    const Object* parent = transform_.parent();
    const bool parent_active = !parent || parent->active_in_hierarchy();
    const bool now = active && parent_active;
    // Switching on a child of an inactive parent gives false, as cached, so just its own flag
    // changes.
    if (now != active_in_hierarchy_) world_.activation_changed(*this, now);
}

void Object::parent_changed() {
    const Object* parent = transform_.parent();
    const bool now = active_self_ && (!parent || parent->active_in_hierarchy());
    if (now != active_in_hierarchy_) world_.activation_changed(*this, now);
}

void Object::attach(std::unique_ptr<Behaviour> component) {
    Behaviour& b = *component;
    b.object_ = this;
    components_.push_back(std::move(component));
    world_.register_behaviour(*this, b);
}

bool Object::send_message(Msg name, const Value& arg, bool require_receiver) {
    return world_.send_message(*this, name, arg, require_receiver);
}

bool Object::broadcast_message(Msg name, const Value& arg, bool require_receiver) {
    return world_.broadcast_message(*this, name, arg, require_receiver);
}

}  // namespace bc
