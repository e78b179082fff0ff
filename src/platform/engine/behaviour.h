#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/message_table.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/sequence.h"
#include "platform/engine/value.h"

namespace bc {

class Object;
class Transform;
class World;
class Collider;
struct Collision;

// A component on an object. Every hook is optional; the frame loop calls only the per-frame
// hooks the behaviour's class overrides, which Object::add reads off the class itself.
class Behaviour {
public:
    Behaviour();
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    static const MessageTable& message_table();
    virtual const MessageTable& messages() const { return message_table(); }
    virtual const char* class_name() const { return "Behaviour"; }

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, on an object active in the hierarchy.
    bool is_active_and_enabled() const;
    // Creation order within the world.
    std::uint64_t serial() const { return serial_; }

    // Starts a timed sequence owned by this behaviour; it runs at once up to its first wait.
    std::shared_ptr<SequenceControl> start_sequence(Task task);
    void stop_sequence(const std::shared_ptr<SequenceControl>& sequence);
    void stop_all_sequences();
    std::size_t running_sequences() const { return sequences_.size(); }

    // Delivers the message `name` to this behaviour after `delay` seconds of game time.
    void invoke(Msg name, float delay);
    void cancel_invoke(Msg name);
    void cancel_invoke();
    bool is_invoking(Msg name) const;

    // A handle to this behaviour that goes empty when it is removed.
    template <class T>
    Handle<T, Behaviour> ref() {
        return Handle<T, Behaviour>(cell_);
    }

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_gui() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}

private:
    friend class Object;
    friend class World;
    friend class ReceiverCache;

    // The per-frame hooks. The world keeps one list of behaviours for each, holding those
    // whose class overrides it, so a behaviour costs a hook nothing when it does not.
    enum FrameHook : std::uint8_t { hook_fixed_update, hook_update, hook_late_update, hook_on_gui, frame_hooks };
    static constexpr std::uint8_t bit(FrameHook hook) { return static_cast<std::uint8_t>(1u << hook); }

    // The per-frame hooks class T overrides. Named through T, a hook has the type of the class
    // that declared it last, so one only Behaviour declares is not overridden. An override T
    // keeps out of reach cannot be named here and counts as overridden.
    template <class T>
    static constexpr std::uint8_t overridden_hooks() {
        using Base = void (Behaviour::*)();
        std::uint8_t hooks = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::fixed_update), Base>; }) {
            hooks |= bit(hook_fixed_update);
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::update), Base>; }) {
            hooks |= bit(hook_update);
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::late_update), Base>; }) {
            hooks |= bit(hook_late_update);
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::on_gui), Base>; }) {
            hooks |= bit(hook_on_gui);
        }
        return hooks;
    }

    void forget_sequence(const SequenceControl* sequence);

    Object* object_ = nullptr;
    std::shared_ptr<Behaviour*> cell_;
    std::vector<std::shared_ptr<SequenceControl>> sequences_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // on_enable ran and on_disable has not since
    bool started_ = false;
    bool removed_ = false;
    std::uint8_t hooks_ = 0;  // per-frame hooks the frame loop calls
    std::array<std::uint32_t, frame_hooks> hook_slots_{};  // its place in the world's list of each hook
    std::uint64_t serial_ = 0;  // creation order within the world
};

template <class T>
using Ref = Handle<T, Behaviour>;

}  // namespace bc
