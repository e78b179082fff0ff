#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/msg.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/receiver_cache.h"
#include "platform/engine/transform.h"
#include "platform/engine/value.h"

namespace bc {

class World;

// The bit that stands for a layer (0..31) in a layer mask.
constexpr std::uint32_t layer_bit(int layer) { return 1u << layer; }
// Whether the layer mask selects the layer (0..31, the range Object::set_layer keeps).
constexpr bool in_layer_mask(std::uint32_t mask, int layer) { return (mask & layer_bit(layer)) != 0; }

// A scene object: a name, a tag, a layer, an own active flag, a transform and components.
class Object {
public:
    Object(World& world, std::string name, std::uint64_t serial);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return world_; }
    ObjectRef ref() const { return ObjectRef(cell_); }
    // Creation order within the world.
    std::uint64_t serial() const { return serial_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers are 0..31, one bit each in a layer mask; another value is refused with a log line.
    void set_layer(int layer);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    // Kept when another scene is loaded (only meaningful on a root object).
    void keep_across_scenes() { survives_scene_loads_ = true; }
    bool survives_scene_loads() const { return survives_scene_loads_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->hooks_ = Behaviour::overridden_hooks<T>();
        T& component = *owned;
        attach(std::move(owned));
        return component;
    }

    template <class T>
    T* get() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> get_all() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
        }
        return out;
    }

    // First component of type T on this object or a descendant, depth first.
    template <class T>
    T* get_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (Object* child : transform_.children()) {
            if (T* t = child->get_in_children<T>(include_inactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> get_all_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children(out, include_inactive);
        return out;
    }

    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    // Messages to this object; see World::send_message.
    bool send_message(Msg name, const Value& arg = {}, bool require_receiver = true);
    bool broadcast_message(Msg name, const Value& arg = {}, bool require_receiver = true);

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;

    void attach(std::unique_ptr<Behaviour> component);
    void parent_changed();
    // For searches that hash the tag they look for once, not once per object.
    bool has_tag(std::uint64_t hash, std::string_view tag) const { return tag_hash_ == hash && tag_ == tag; }

    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        for (T* t : get_all<T>()) out.push_back(t);
        for (Object* child : transform_.children()) child->collect_in_children(out, include_inactive);
    }

    World& world_;
    std::shared_ptr<Object*> cell_;
    std::uint64_t serial_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t tag_hash_ = hash_name("Untagged");
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool survives_scene_loads_ = false;
    bool removal_started_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    ReceiverCache receivers_;
};

}  // namespace bc
