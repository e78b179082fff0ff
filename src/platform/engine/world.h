#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/move_log.h"
#include "platform/engine/msg.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/system.h"
#include "platform/engine/time.h"

namespace bc {

// The running game: every object, the clocks, the queue of timed things, the scenes and the
// engine systems, advanced one frame at a time by step().
class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    // Objects moved since physics last caught up with them.
    MoveLog& moves() { return moves_; }

    // Objects made between begin_build() and end_build() run awake/on_enable together at the
    // end, once the builder has wired them. Scene loads and template instances do this.
    void begin_build() { ++build_depth_; }
    void end_build();

    Object& create(std::string name, Object* parent = nullptr);
    Object* instantiate(std::string_view template_name, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    Object& instantiate(const TemplateRegistry::Builder& builder, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    TemplateRegistry& templates() { return templates_; }

    // Removes the object and its children after `delay` seconds of game time, at the end of that frame.
    void destroy(Object& object, float delay = 0.0f);
    void destroy(Behaviour& behaviour, float delay = 0.0f);
    // Removes at once (scene unloading, tests).
    void destroy_now(Object& object);

    Object* find_with_tag(std::string_view tag) const;
    std::vector<Object*> find_all_with_tag(std::string_view tag) const;
    // Counts every change of an object's tag, so a cache of what tags select can tell it is old.
    std::uint64_t tag_changes() const { return tag_changes_; }
    // The first active object with this name.
    Object* find(std::string_view name) const;
    // Every object, in creation order.
    std::span<const std::unique_ptr<Object>> objects() const {
        return {objects_.data() + first_object_, objects_.size() - first_object_};
    }

    // Behaviours of type T on active objects, in creation order.
    template <class T>
    std::vector<T*> find_all() const {
        std::vector<T*> out;
        for (const auto& o : objects()) {
            if (!o->active_in_hierarchy() || o->removal_started_) continue;
            for (T* t : o->get_all<T>()) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* find_first() const {
        for (const auto& o : objects()) {
            if (!o->active_in_hierarchy() || o->removal_started_) continue;
            if (T* t = o->get<T>()) return t;
        }
        return nullptr;
    }

    // Calls, in component order, every behaviour of `target` with a handler of that name.
    // An inactive object receives nothing. With no receiver and require_receiver set,
    // logs "SendMessage name has no receiver!". Returns whether anything received it.
    bool send_message(Object& target, Msg name, const Value& arg = {}, bool require_receiver = true);
    // The same to the object and every descendant.
    bool broadcast_message(Object& target, Msg name, const Value& arg = {}, bool require_receiver = true);
    // Delivers to one behaviour only (delayed calls).
    bool deliver(Behaviour& target, Msg name, const Value& arg);

    void invoke(Behaviour& target, Msg name, float delay);
    void cancel_invoke(Behaviour& target, Msg name);
    void cancel_invoke(Behaviour& target);
    bool is_invoking(const Behaviour& target, Msg name) const;

    SceneRegistry& scenes() { return scenes_; }
    // Requests a switch to the scene; it happens at the end of the frame.
    void load_scene(std::string_view name);
    void load_scene(int build_index);
    // Builds the scene at once, replacing the current one (program start, tests).
    void load_scene_now(std::string_view name);
    std::shared_ptr<AsyncLoad> load_scene_async(std::string_view name);
    const std::string& scene_name() const { return scene_name_; }
    int scene_index() const { return scenes_.index_of(scene_name_); }
    // Frames a background load takes to reach 0.9.
    void set_async_load_frames(int frames) { async_load_frames_ = std::max(1, frames); }

    // One frame of `real_dt` seconds of real time; game time follows at most 1/3 s of it.
    // Throws std::logic_error when called from inside a frame.
    void step(float real_dt);

    template <class T>
    T& system() {
        if (T* found = find_system<T>()) return *found;
        return static_cast<T&>(add_system(System::slot<T>(), std::make_unique<T>(*this)));
    }
    template <class T>
    T* find_system() const {
        const std::size_t slot = System::slot<T>();
        return slot < system_slots_.size() ? static_cast<T*>(system_slots_[slot]) : nullptr;
    }

    // Platform services the program hands in (settings store, ad mediation, ...); not owned.
    template <class T>
    void set_service(T* service) {
        services_[typeid(T)] = service;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The service for code that cannot work without it; throws std::logic_error with
    // `missing_message` when the program has not handed one in.
    template <class T>
    T& require_service(std::string_view missing_message) const {
        T* found = service<T>();
        if (!found) throw std::logic_error(std::string(missing_message));
        return *found;
    }

    std::uint64_t next_serial() { return ++serial_; }

private:
    friend class Object;
    friend class Behaviour;
    friend void detail::wait_game_seconds(SequenceControl&, std::coroutine_handle<>, float);
    friend void detail::wait_real_seconds(SequenceControl&, std::coroutine_handle<>, float);
    friend void detail::wait_next_frame(SequenceControl&, std::coroutine_handle<>);
    friend void detail::wait_condition(SequenceControl&, std::coroutine_handle<>, std::function<bool()>);

    struct FrameWait {
        std::uint64_t serial;
        long frame;  // frame in which the wait began
        std::shared_ptr<SequenceControl> sequence;
        std::coroutine_handle<> handle;
        std::function<bool()> condition;
    };

    void register_behaviour(Object& object, Behaviour& behaviour);
    // Drops the object's receivers of each message; while a delivery may be walking them,
    // marks them stale instead.
    void components_changed(Object& object);
    // Moves the object from the list of the tag it had (by the tag's hash) to its own.
    void tag_changed(Object& object, std::uint64_t old_hash);
    void list_tag(Object& object);
    void unlist_tag(Object& object, std::uint64_t hash);
    // Calls `visit` on each active object with that tag in creation order while it returns true.
    template <class Visit>
    void visit_tagged(std::string_view tag, Visit visit) const;
    void wake(Object& object);
    void wake_behaviour(Behaviour& b);
    void enable_behaviour(Behaviour& b);
    void disable_behaviour(Behaviour& b);
    void activation_changed(Object& root, bool now_active);
    void remove_object(Object& object);
    // Removes every root object, but those kept across scene loads when `keep_kept` is set.
    void remove_roots(bool keep_kept);
    void remove_behaviour(Behaviour& b);
    void stop_sequences_of(Object& object);
    // Whether `object`, made with that serial, is still in the world: a handler may remove the
    // object a delivery is going through, and then it must not be touched.
    bool holds(const Object* object, std::uint64_t serial) const;
    // Where the object made with that serial is or would be in objects().
    std::size_t index_of(std::uint64_t serial) const;
    // Takes the object at that place in objects() out of the list and hands it back.
    std::unique_ptr<Object> take_object(std::size_t index);

    // Out of line, so that the common send to a single receiver stays short.
    [[gnu::noinline]] bool send_message_any_way(Object& target, Msg name, const Value& arg, bool require_receiver);
    bool deliver_cached(Object& target, ReceiverCache::Span span, Msg name, const Value& arg);
    bool deliver_uncached(Object& target, Msg name, const Value& arg);
    // Kept out of the way of the delivery loops, which it would only slow down.
    [[gnu::cold]] void log_no_receiver(Msg name);
    System& add_system(std::size_t slot, std::unique_ptr<System> system);

    void run_pending_starts();
    void run_fixed_steps();
    template <class Hook>
    void run_hook(Behaviour::FrameHook which, Hook hook);
    void run_due_waits_and_calls();
    void run_due_removals();
    void resume(const std::shared_ptr<SequenceControl>& sequence, std::coroutine_handle<> handle);
    std::shared_ptr<SequenceControl> start_sequence(Behaviour& owner, Task task);
    void finish_sequence(SequenceControl& sequence);
    void advance_async_loads();
    void switch_scene();
    void compact();

    Time time_;
    Log log_;
    Random random_;
    std::uint64_t serial_ = 0;
    int build_depth_ = 0;
    std::vector<ObjectRef> pending_wake_;
    MoveLog moves_;  // outlives the objects, which leave it as they go
    // The objects from first_object_ on, in creation order, so sorted by serial. The slots
    // before it are left empty by removals near the front, which move the few objects before
    // them instead of all after: a scene being unloaded goes from the front, one at a time.
    std::vector<std::unique_ptr<Object>> objects_;
    std::size_t first_object_ = 0;
    std::uint64_t removed_objects_ = 0;  // how many have gone, so a delivery sees when one did
    std::uint64_t tag_changes_ = 0;
    // The tagged objects by the hash of their tag, in creation order, so that a search by tag
    // looks only at the objects that may carry it. Untagged ones, most of a scene, are not
    // listed: a search for "Untagged" walks every object.
    std::unordered_map<std::uint64_t, std::vector<Object*>> tagged_;
    int deliveries_ = 0;  // messages being delivered now, nested ones included
    // The behaviours whose class overrides each per-frame hook, in creation order; a removed
    // one leaves a gap until the frame's end.
    std::array<std::vector<Behaviour*>, Behaviour::frame_hooks> hook_lists_;
    std::vector<Ref<Behaviour>> pending_starts_;  // enabled, waiting for their start
    bool needs_compact_ = false;
    // Objects that lost a component while staying in the world, whose lists the compaction trims.
    std::vector<ObjectRef> trimmed_objects_;
    bool in_step_ = false;
    Scheduler queue_;
    Time frame_start_;  // the clocks as this frame began
    std::vector<FrameWait> frame_waits_;
    double fixed_accumulator_ = 0.0;
    SceneRegistry scenes_;
    TemplateRegistry templates_;
    std::string scene_name_;
    std::string requested_scene_;
    std::vector<std::shared_ptr<AsyncLoad>> async_loads_;
    int async_load_frames_ = 6;
    std::vector<std::unique_ptr<System>> systems_;  // in the order they were made
    std::vector<System*> system_slots_;  // by System::slot<T>()
    std::unordered_map<std::type_index, void*> services_;
};

}  // namespace bc
