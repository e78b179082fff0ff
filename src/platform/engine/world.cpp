/*
 * Runs a world of objects and behaviours one frame at a time. step() moves the clocks, then runs
 * starts, fixed steps, updates, due waits and calls, late updates, removals, drawing and GUI, and
 * ends with scene switching and compact(). Removing a behaviour runs its hooks at once but leaves
 * gaps in the lists until compact(), so loops walking them stay valid. One serial counter numbers
 * objects, behaviours, waits and queue entries; it gives creation order, lookup by binary search,
 * and cutoffs that keep a pass from running what it made itself. Between begin_build() and
 * end_build() waking is put off.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace bc {

namespace {

// The longest frame game time follows: after a longer stall the game slows down instead of
// jumping ahead, and the game clock and the fixed steps both see the capped time.
constexpr float max_frame_time = 1.0f / 3.0f;
// Slack for the fixed-step accumulator: time that falls short of a whole step by no more than this
// still runs the step.
constexpr double fixed_epsilon = 1e-7;
// Frame times summed in float fall a hair short of a due time (50 frames of 0.02f make
// 0.99999998 s); what is due this close to now is due now.
constexpr double due_tolerance = 1e-5;

// Holds a flag up for as long as it lives, also when an exception leaves the scope.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

// Counts one more for as long as it lives, also when an exception leaves the scope.
class Counted {
public:
    explicit Counted(int& count) : count_(count) { ++count_; }
    ~Counted() { --count_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    int& count_;
};

}  // namespace

World::World(std::uint64_t seed) : random_(seed) {}

World::~World() {
    // Behaviours may talk to systems while they go, so objects leave before systems.
    remove_roots(false);
    // Waits and queue entries share ownership of sequence controls, so they are dropped once the
    // behaviours owning those sequences are gone.
    frame_waits_.clear();
    queue_.clear();
}

// Builds nest, and only the outermost end wakes anything. An object is queued once per registered
// behaviour, so one with three components is here three times; the first wake() handles all three
// and the repeats find them already awoken and live.
void World::end_build() {
    if (--build_depth_ > 0) return;
    while (!pending_wake_.empty()) {
        std::vector<ObjectRef> batch;
        // Swapped out because an awake hook may instantiate something: that nested build fills and
        // drains pending_wake_ without disturbing this walk.
        batch.swap(pending_wake_);
        for (const ObjectRef& ref : batch) {
            if (Object* o = ref.get(); o && o->active_in_hierarchy() && !o->removal_started_) wake(*o);
        }
    }
}

// Serials only grow and new objects go to the back, so objects_ stays sorted by serial, which
// index_of() relies on. A parent is set without keeping the world pose: the local pose stays and
// now counts from the parent.
Object& World::create(std::string name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name), next_serial()));
    Object& o = *objects_.back();
    list_tag(o);
    if (parent) o.transform().set_parent(parent, false);
    return o;
}

// Position and rotation are in world space, so they are set after parenting. The build bracket
// puts waking off until the pose is in place, so awake hooks already see it; inside an outer build
// they wait for that one to end.
Object& World::instantiate(const TemplateRegistry::Builder& builder, const Vec3& position, const Quat& rotation,
                           Object* parent) {
    begin_build();
    Object& root = builder(*this);
    if (parent) root.transform().set_parent(parent, false);
    root.transform().set_position(position);
    root.transform().set_rotation(rotation);
    end_build();
    return root;
}

Object* World::instantiate(std::string_view template_name, const Vec3& position, const Quat& rotation,
                           Object* parent) {
    const TemplateRegistry::Builder* builder = templates_.find(template_name);
    if (!builder) {
        log_.write("no template named " + std::string(template_name));
        return nullptr;
    }
    return &instantiate(*builder, position, rotation, parent);
}

// Appends the behaviour to the list of each frame hook it uses and remembers the slot, so that
// remove_behaviour() can clear its place without a search. Appending with growing serials also
// keeps each list in creation order.
void World::register_behaviour(Object& object, Behaviour& b) {
    b.serial_ = next_serial();
    for (std::uint8_t h = 0; h < Behaviour::frame_hooks; ++h) {
        auto& list = hook_lists_[h];
        if (!(b.hooks_ & Behaviour::bit(Behaviour::FrameHook(h)))) continue;
        b.hook_slots_[h] = static_cast<std::uint32_t>(list.size());
        list.push_back(&b);
    }
    components_changed(object);
    if (build_depth_ > 0) {
        pending_wake_.push_back(object.ref());
    } else if (object.active_in_hierarchy() && !object.removal_started_) {
        wake_behaviour(b);
    }
}

// deliver_cached() reads receivers by position while handlers run, so the cache may not be emptied
// under it. During a delivery it is only marked stale; send_message_any_way() clears it once no
// delivery is running.
void World::components_changed(Object& object) {
    if (deliveries_ > 0) {
        object.receivers_.mark_stale();
    } else {
        object.receivers_.clear();
    }
}

void World::wake(Object& object) {
    // Components added by a hook are woken by their own registration.
    const std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
        // Tested again before each component, since the hook before it may have switched the
        // object off. Components left out are woken when the object is next activated.
        if (!object.active_in_hierarchy() || object.removal_started_) return;
        wake_behaviour(*object.components_[i]);
    }
}

// Runs awake() at most once, even for a behaviour that is not enabled; only on_enable() depends on
// enabled_. The flag goes up before the call so a nested wake does not repeat it, and the
// conditions are read after it because awake() may disable or remove the behaviour.
void World::wake_behaviour(Behaviour& b) {
    if (b.removed_) return;
    if (!b.awoken_) {
        b.awoken_ = true;
        b.awake();
    }
    if (b.enabled_ && !b.live_ && b.object_->active_in_hierarchy() && !b.removed_) enable_behaviour(b);
}

// live_ is set before the hook, so enabling again from inside on_enable() returns early. Switching
// off and on before the first start queues the behaviour twice; run_pending_starts() passes over
// the second entry because started_ is set by then.
void World::enable_behaviour(Behaviour& b) {
    if (b.live_) return;
    b.live_ = true;
    if (!b.started_) pending_starts_.push_back(b.ref<Behaviour>());
    b.on_enable();
}

// Pairs with enable_behaviour(): one that never went live gets no on_disable().
void World::disable_behaviour(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    b.on_disable();
}

// Works in two passes: the first settles active_in_hierarchy_ from the top down, the second runs
// the hooks. Where an object's state does not change, its subtree is skipped: if a child is
// switched off itself, turning the root on leaves that child false, so nothing below it is
// visited.
void World::activation_changed(Object& root, bool now_active) {
    // Settle the state of the whole subtree first, so every hook sees it consistent.
    std::vector<Object*> changed;
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        const Object* parent = o->transform().parent();
        // Parents are popped before their children, so a descendant reads a parent state that is
        // already settled. Only the root takes the caller's value.
        const bool state = o->active_self_ && (o == &root ? now_active : parent->active_in_hierarchy_);
        if (state == o->active_in_hierarchy_) continue;
        o->active_in_hierarchy_ = state;
        changed.push_back(o);
        const auto& kids = o->transform().children();
        // Pushed in reverse so that siblings are popped, and later get their hooks, in child
        // order.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    for (Object* o : changed) {
        if (now_active && build_depth_ > 0) {
            pending_wake_.push_back(o->ref());  // a builder still wiring it wakes it at end_build
        } else if (now_active) {
            wake(*o);
        } else {
            // Sequences stop before on_disable() runs, and nothing here restarts them when the
            // object becomes active again.
            stop_sequences_of(*o);
            for (auto& c : o->components_) disable_behaviour(*c);
        }
    }
}

void World::stop_sequences_of(Object& object) {
    for (auto& c : object.components_) c->stop_all_sequences();
}

// Only queues the removal, even with no delay: the object stays usable until run_due_removals()
// reaches it. The delay counts game time, so 2 seconds at a time scale of 0.5 take 4 real ones,
// and a negative delay counts as 0.
void World::destroy(Object& object, float delay) {
    Scheduler::Entry e;
    e.kind = Scheduler::Kind::RemoveObject;
    e.object = object.ref();
    queue_.add(Scheduler::Clock::Game, time_.now + std::max(0.0f, delay), next_serial(), std::move(e));
}

void World::destroy(Behaviour& behaviour, float delay) {
    Scheduler::Entry e;
    e.kind = Scheduler::Kind::RemoveBehaviour;
    e.behaviour = behaviour.ref<Behaviour>();
    queue_.add(Scheduler::Clock::Game, time_.now + std::max(0.0f, delay), next_serial(), std::move(e));
}

// The guard ends the call when a hook of a leaving object destroys that object again.
void World::destroy_now(Object& object) {
    if (object.removal_started_) return;
    remove_object(object);
}

// Takes out an object with everything below it, in stages: mark the subtree, disable all of it,
// run the destroy hooks, remove late children, detach from the parent, then free. From the marking
// on, searches, messages and waking pass these objects over.
void World::remove_object(Object& object) {
    std::vector<Object*> subtree;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->removal_started_) continue;
        o->removal_started_ = true;
        subtree.push_back(o);
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    // The whole subtree is disabled before the first on_destroy(), so each on_disable() runs while
    // its relatives still have their components.
    for (Object* o : subtree) {
        stop_sequences_of(*o);
        for (auto& c : o->components_) disable_behaviour(*c);
    }
    for (Object* o : subtree) {
        for (auto& c : o->components_) {
            if (!c->removed_) remove_behaviour(*c);
        }
    }
    // Children the hooks made under the leaving objects go with them.
    for (Object* o : subtree) {
        // Refs are copied first because removing a child takes it off the list being read, and its
        // hooks may remove a sibling as well; such a ref then gives null.
        std::vector<ObjectRef> kids;
        for (Object* kid : o->transform().children()) kids.push_back(kid->ref());
        for (const ObjectRef& kid : kids) {
            if (Object* k = kid.get(); k && !k->removal_started_) remove_object(*k);
        }
    }
    // A surviving parent must not keep a pointer to the freed object, so the link is cut before
    // anything is released.
    object.transform().set_parent(nullptr, false);
    // Reversed, the list has descendants before their ancestors, so children are freed first.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        Object* o = *it;
        o->transform().children_.clear();
        unlist_tag(*o, o->tag_hash_);
        // The index is looked up anew each time, because taking an object out shifts the ones
        // around it.
        take_object(index_of(o->serial())).reset();
        // Running deliveries compare this count with the one they began with and search for their
        // target only if it has changed.
        ++removed_objects_;
    }
}

// Gives the place where the serial is or would be, counted from the first live object. A serial
// above all others gives the size, so a caller that is not sure of the object has to check the
// result, as holds() does.
std::size_t World::index_of(std::uint64_t serial) const {
    const auto all = objects();
    const auto pos = std::lower_bound(all.begin(), all.end(), serial,
                                      [](const std::unique_ptr<Object>& o, std::uint64_t s) { return o->serial() < s; });
    return static_cast<std::size_t>(pos - all.begin());
}

// Tells whether an object seen earlier is still here. The pointer is only compared and never
// followed, so it may already be freed. The serial is needed too: a new object may get the same
// address, but it has another serial.
bool World::holds(const Object* object, std::uint64_t serial) const {
    const auto all = objects();
    const std::size_t i = index_of(serial);
    return i < all.size() && all[i].get() == object;
}

// Moves whichever side is shorter. With 10 objects, taking index 7 erases it and shifts the 2
// behind it down; taking index 2 shifts the 2 before it up and leaves one more empty slot at the
// front, counted by first_object_. The order by serial holds either way.
std::unique_ptr<Object> World::take_object(std::size_t index) {
    const auto first = objects_.begin() + static_cast<std::ptrdiff_t>(first_object_);
    const auto at = first + static_cast<std::ptrdiff_t>(index);
    std::unique_ptr<Object> taken = std::move(*at);
    if (index >= objects().size() / 2) {
        objects_.erase(at);
        return taken;
    }
    std::move_backward(first, at, at + 1);
    ++first_object_;
    // The empty front is given back once it is larger than what follows it.
    if (first_object_ > objects_.size() - first_object_) {
        objects_.erase(objects_.begin(), objects_.begin() + static_cast<std::ptrdiff_t>(first_object_));
        first_object_ = 0;
    }
    return taken;
}

void World::remove_roots(bool keep_kept) {
    // What on_disable and on_destroy make meanwhile goes too. It is built but not woken, so it
    // goes without hooks and cannot make more: the teardown always ends.
    begin_build();
    for (;;) {
        std::vector<ObjectRef> leaving;
        for (const auto& o : objects()) {
            // Only roots are listed, since descendants go with them. With keep_kept, roots that
            // survive scene loads stay, along with their subtrees.
            if (!o->transform().parent() && !(keep_kept && o->survives_scene_loads())) leaving.push_back(o->ref());
        }
        if (leaving.empty()) break;
        for (const ObjectRef& ref : leaving) {
            // Removing one root may already have taken a later one along, in which case its ref
            // gives null.
            if (Object* o = ref.get()) destroy_now(*o);
        }
    }
    // Objects or components that hooks added under kept roots are woken here, unless an outer
    // build is still open.
    end_build();
}

// Takes a behaviour out of use at once, in a fixed order: its sequences stop, on_disable() runs if
// it was live, and on_destroy() follows only if awake() ever ran. Its memory stays until compact()
// or until its object is freed, because a loop may still be standing on it.
void World::remove_behaviour(Behaviour& b) {
    b.stop_all_sequences();
    disable_behaviour(b);
    b.removed_ = true;
    if (b.awoken_) b.on_destroy();
    *b.cell_ = nullptr;
    // The slot is set to null, not erased: run_hook() may be walking this list by index, and
    // erasing would shift other behaviours past it.
    for (std::uint8_t h = 0; h < Behaviour::frame_hooks; ++h) {
        if (b.hooks_ & Behaviour::bit(Behaviour::FrameHook(h))) hook_lists_[h][b.hook_slots_[h]] = nullptr;
    }
    components_changed(*b.object_);
    // A leaving object's components go with it; only a staying one needs its list trimmed.
    if (!b.object_->removal_started_) trimmed_objects_.push_back(b.object_->ref());
    needs_compact_ = true;
}

namespace {

// Keeps tag lists in creation order, so searches by tag give the same order as a scan of all
// objects.
bool by_serial(const Object* a, const Object* b) { return a->serial() < b->serial(); }

// Objects with this tag are kept out of tagged_; looking for them scans all objects instead.
const std::uint64_t untagged_hash = hash_name("Untagged");

}  // namespace

// The object already carries its new tag here, so the caller has to pass the old hash: it is the
// key of the list the object is still in.
void World::tag_changed(Object& object, std::uint64_t old_hash) {
    ++tag_changes_;
    unlist_tag(object, old_hash);
    list_tag(object);
}

void World::list_tag(Object& object) {
    if (object.tag_hash_ == untagged_hash) return;
    std::vector<Object*>& list = tagged_[object.tag_hash_];
    // Inserted by serial, not appended, since a tag may be set long after creation: if objects 3
    // and 9 are listed and object 5 gets the tag, it goes between them.
    list.insert(std::lower_bound(list.begin(), list.end(), &object, by_serial), &object);
}

// A hash with no list, such as that of untagged objects, is passed over. The last object out takes
// the list with it, so tags no longer used leave nothing behind.
void World::unlist_tag(Object& object, std::uint64_t hash) {
    const auto found = tagged_.find(hash);
    if (found == tagged_.end()) return;
    std::vector<Object*>& list = found->second;
    const auto at = std::lower_bound(list.begin(), list.end(), &object, by_serial);
    if (at != list.end() && *at == &object) list.erase(at);
    if (list.empty()) tagged_.erase(found);
}

// Visits active objects with the tag, oldest first, until `visit` returns false. The lists are
// walked directly, so `visit` must not create or remove objects or change tags.
template <class Visit>
void World::visit_tagged(std::string_view tag, Visit visit) const {
    const std::uint64_t hash = hash_name(tag);
    const auto wanted = [&](const Object& o) { return o.active_in_hierarchy_ && !o.removal_started_ && o.has_tag(hash, tag); };
    if (hash == untagged_hash) {
        for (const auto& o : objects()) {
            if (wanted(*o) && !visit(*o)) return;
        }
        return;
    }
    const auto found = tagged_.find(hash);
    if (found == tagged_.end()) return;
    for (Object* o : found->second) {
        if (wanted(*o) && !visit(*o)) return;
    }
}

// Returns the oldest active match, or null; the visitor stops the walk at the first one.
Object* World::find_with_tag(std::string_view tag) const {
    Object* first = nullptr;
    visit_tagged(tag, [&](Object& o) {
        first = &o;
        return false;
    });
    return first;
}

// The pointers are plain and hold only until an object is removed, so they should not be kept
// across frames.
std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<Object*> out;
    visit_tagged(tag, [&](Object& o) {
        out.push_back(&o);
        return true;
    });
    return out;
}

// A scan over all objects in creation order, so with several of one name the oldest active one is
// found. The name is compared whole, not split into a path as in Transform::find().
Object* World::find(std::string_view name) const {
    for (const auto& o : objects()) {
        if (o->active_in_hierarchy_ && !o->removal_started_ && o->name() == name) return o.get();
    }
    return nullptr;
}

bool World::deliver(Behaviour& target, Msg name, const Value& arg) {
    const Handler* h = target.messages().find(name);
    if (!h) return false;
    h->call(target, arg, name);
    return true;
}

bool World::send_message(Object& target, Msg name, const Value& arg, bool require_receiver) {
    // Most messages have one receiver, already known: that case takes this short way alone.
    // Nothing of the object is looked at after the handler, which may have removed it.
    if (target.active_in_hierarchy_ && !target.removal_started_ && !target.receivers_.stale()) {
        if (const ReceiverCache::Receiver* only = target.receivers_.only(name)) {
            only->call(*only->behaviour, arg, name);
            return true;
        }
    }
    return send_message_any_way(target, name, arg, require_receiver);
}

bool World::send_message_any_way(Object& target, Msg name, const Value& arg, bool require_receiver) {
    bool received = false;
    if (target.active_in_hierarchy_ && !target.removal_started_) {
        ReceiverCache& cache = target.receivers_;
        // Receivers that went stale during a delivery are found again once none is running.
        if (cache.stale() && deliveries_ == 0) cache.clear();
        // Example: a handler adds a component to its own object and then sends that object a
        // message. The cache is stale but the outer delivery still reads it, so this message goes
        // by the components' own tables.
        if (cache.stale()) {
            received = deliver_uncached(target, name, arg);
        } else {
            received = deliver_cached(target, cache.find(name, target.components_), name, arg);
        }
    }
    // An inactive or leaving target counts as having no receiver, so it is logged as well when one
    // is required.
    if (!received && require_receiver) log_no_receiver(name);
    return received;
}

// Components removed meanwhile stay where they are until the end of the frame and are passed
// over; components a handler adds wait for the next message. A handler that removes the object
// or makes it inactive ends the delivery.
bool World::deliver_cached(Object& target, ReceiverCache::Span span, Msg name, const Value& arg) {
    if (span.count == 0) return false;
    // While this count stands still no object has gone and the target must exist, which saves the
    // search in holds(). After a removal the target may not be read until holds() has confirmed
    // it.
    const std::uint64_t removals = removed_objects_;
    const std::uint64_t serial = target.serial_;
    // Keeps components_changed() from clearing the cache while the span is in use, including in
    // nested messages.
    const Counted delivering(deliveries_);
    bool received = false;
    for (std::uint32_t i = 0; i < span.count; ++i) {
        if (removed_objects_ != removals && !holds(&target, serial)) break;
        if (!target.active_in_hierarchy_) break;
        // Looked up by position and copied on each turn, so nothing points into the cache while a
        // handler runs and perhaps sends this object other messages.
        const ReceiverCache::Receiver r = target.receivers_[span.first + i];
        if (r.behaviour->removed_) continue;
        received = true;
        r.call(*r.behaviour, arg, name);
    }
    return received;
}

// The same as deliver_cached by way of each component's table, for an object whose components
// changed while a delivery was walking its receivers.
bool World::deliver_uncached(Object& target, Msg name, const Value& arg) {
    const std::uint64_t removals = removed_objects_;
    const std::uint64_t serial = target.serial_;
    // Fixed before the first handler, so components added meanwhile do not get this message.
    const std::size_t count = target.components_.size();
    bool received = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (removed_objects_ != removals && !holds(&target, serial)) break;
        if (!target.active_in_hierarchy_) break;
        Behaviour& b = *target.components_[i];
        // deliver() stands before `received` because || stops at the first true: the other way
        // round, nothing after the first receiver would be called.
        if (!b.removed_) received = deliver(b, name, arg) || received;
    }
    return received;
}

// Lists the whole subtree before any handler runs, level by level: a root with children A and B,
// where A has child C, gives root, A, B, C. Objects added meanwhile are left out, and ones moved
// elsewhere still get the message.
bool World::broadcast_message(Object& target, Msg name, const Value& arg, bool require_receiver) {
    struct Member {
        Object* object;
        std::uint64_t serial;
    };
    std::vector<Member> subtree{{&target, target.serial_}};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Object* child : subtree[i].object->transform().children()) subtree.push_back({child, child->serial_});
    }
    const std::uint64_t removals = removed_objects_;
    bool received = false;
    for (const Member& m : subtree) {
        // A removed member is skipped without ending the broadcast, unlike in a delivery to one
        // object.
        if (removed_objects_ != removals && !holds(m.object, m.serial)) continue;
        // Members are asked without requiring a receiver, so a miss is logged once for the whole
        // subtree. As in deliver_uncached(), the call has to come before `received`.
        received = send_message(*m.object, name, arg, false) || received;
    }
    if (!received && require_receiver) log_no_receiver(name);
    return received;
}

void World::log_no_receiver(Msg name) { log_.write("SendMessage " + std::string(name.name()) + " has no receiver!"); }

// A negative delay counts as 0. With no delay, a call queued in update() still runs this frame,
// while one queued during the pass over due calls waits for the next, since its serial lies past
// the cutoff.
void World::invoke(Behaviour& target, Msg name, float delay) {
    Scheduler::Entry e;
    e.kind = Scheduler::Kind::Invoke;
    e.behaviour = target.ref<Behaviour>();
    e.message = name;
    queue_.add(Scheduler::Clock::Game, time_.now + std::max(0.0f, delay), next_serial(), std::move(e));
}

// Matches the behaviour as well as the name, so the same call on another behaviour stays queued.
// Timed waits of its sequences are of another kind and are left alone.
void World::cancel_invoke(Behaviour& target, Msg name) {
    queue_.remove_if([&](const Scheduler::Entry& e) {
        return e.kind == Scheduler::Kind::Invoke && e.behaviour.get() == &target && e.message == name;
    });
}

void World::cancel_invoke(Behaviour& target) {
    queue_.remove_if(
        [&](const Scheduler::Entry& e) { return e.kind == Scheduler::Kind::Invoke && e.behaviour.get() == &target; });
}

bool World::is_invoking(const Behaviour& target, Msg name) const {
    return queue_.any_of([&](const Scheduler::Entry& e) {
        return e.kind == Scheduler::Kind::Invoke && e.behaviour.get() == &target && e.message == name;
    });
}

// Runs the sequence up to its first wait before returning, so the control handed back may already
// be finished. Returns null if the owner is inactive or removed, or if the task is empty.
std::shared_ptr<SequenceControl> World::start_sequence(Behaviour& owner, Task task) {
    if (!owner.object_ || !owner.object_->active_in_hierarchy() || owner.removed_) {
        log_.write(std::string("Coroutine couldn't be started because the game object '") +
                   (owner.object_ ? owner.object_->name() : std::string()) + "' is inactive!");
        return nullptr;
    }
    // From here the control owns the coroutine frame, and finish_sequence() destroys it through
    // the control.
    auto handle = task.release();
    if (!handle) return nullptr;
    auto control = std::make_shared<SequenceControl>();
    control->world = this;
    control->owner = &owner;
    control->top = handle;
    control->current = handle;
    handle.promise().control = control.get();
    // Listed with the owner before the first resume, since a sequence that ends at once is taken
    // off that list by finish_sequence().
    owner.sequences_.push_back(control);
    resume(control, handle);
    return control;
}

// Continues a sequence only at the point where it waits now: a handle other than `current` belongs
// to a wait it has already left and is ignored. The caller's shared pointer must outlive the call,
// because finishing may drop the owner's share.
void World::resume(const std::shared_ptr<SequenceControl>& sequence, std::coroutine_handle<> handle) {
    if (sequence->stopped || sequence->done || !sequence->top || handle != sequence->current) return;
    sequence->running = true;
    handle.resume();
    sequence->running = false;
    // A sequence may stop itself while its code runs. A coroutine frame may only be destroyed
    // while suspended, so the cleanup waits until control is back here.
    if (sequence->done || sequence->stopped) finish_sequence(*sequence);
}

// Logs an exception that ended the sequence instead of letting it out into the frame loop, then
// frees the frames and takes the sequence off its owner's list. The error is read first because it
// lives in the promise, which goes with the frame.
void World::finish_sequence(SequenceControl& sequence) {
    if (sequence.top) {
        auto top = Task::handle_type::from_address(sequence.top.address());
        if (auto error = top.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& ex) {
                log_.write(std::string("timed sequence failed: ") + ex.what());
            } catch (...) {
                log_.write("timed sequence failed");
            }
        }
    }
    sequence.stopped = true;
    sequence.destroy_frames();
    if (sequence.owner) sequence.owner->forget_sequence(&sequence);
}

namespace detail {

void wait_game_seconds(SequenceControl& c, std::coroutine_handle<> h, float seconds) {
    // The suspended frame becomes the only one resume() accepts, which is how a nested task
    // continues from its own wait instead of from the top one.
    c.current = h;
    Scheduler::Entry e;
    e.kind = Scheduler::Kind::Resume;
    e.sequence = c.shared_from_this();
    e.handle = h;
    World& w = *c.world;
    w.queue_.add(Scheduler::Clock::Game, w.time_.now + std::max(0.0f, seconds), w.next_serial(), std::move(e));
}

// Counts on the real clock, which ignores the time scale and the cap on long frames: a wait of 1
// second ends even while the game stands still at scale 0.
void wait_real_seconds(SequenceControl& c, std::coroutine_handle<> h, float seconds) {
    c.current = h;
    Scheduler::Entry e;
    e.kind = Scheduler::Kind::Resume;
    e.sequence = c.shared_from_this();
    e.handle = h;
    World& w = *c.world;
    w.queue_.add(Scheduler::Clock::Real, w.time_.real_now + std::max(0.0f, seconds), w.next_serial(), std::move(e));
}

// Notes the current frame so that the wait ends in a later one: made in frame 7, it is kept while
// the frame is 7 and resumed in frame 8.
void wait_next_frame(SequenceControl& c, std::coroutine_handle<> h) {
    c.current = h;
    World& w = *c.world;
    w.frame_waits_.push_back({w.next_serial(), w.time_.frame, c.shared_from_this(), h, nullptr});
}

// With a condition the frame number is not looked at, so a wait made in update() may already be
// tested, and end, in the same frame.
void wait_condition(SequenceControl& c, std::coroutine_handle<> h, std::function<bool()> condition) {
    c.current = h;
    World& w = *c.world;
    w.frame_waits_.push_back({w.next_serial(), w.time_.frame, c.shared_from_this(), h, std::move(condition)});
}

}  // namespace detail

// The list is swapped out, so behaviours enabled by a start() are left for the next call. step()
// calls this before and after the fixed steps, so one enabled during those is started before its
// first update.
void World::run_pending_starts() {
    if (pending_starts_.empty()) return;
    std::vector<Ref<Behaviour>> due;
    due.swap(pending_starts_);
    // Starts run in creation order, as updates do, whatever order the enables came in.
    std::sort(due.begin(), due.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        // A behaviour that is gone counts as serial 0, sorts to the front and is skipped below.
        return (a ? a->serial_ : 0) < (b ? b->serial_ : 0);
    });
    for (std::size_t i = 0; i < due.size(); ++i) {
        Behaviour* b = due[i].get();
        // One disabled before its start is queued again when it is enabled.
        if (!b || b->started_ || !b->live_ || !b->object_->active_in_hierarchy()) continue;
        b->started_ = true;
        b->start();
    }
}

template <class Hook>
void World::run_hook(Behaviour::FrameHook which, Hook hook) {
    // Behaviours made meanwhile wait for the next frame; the list may move as they are added.
    const std::vector<Behaviour*>& list = hook_lists_[which];
    // The list cannot shrink during the loop, since only compact() erases from it, so this count
    // stays valid. Removed behaviours show up as null.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->live_ || !b->started_ || !b->object_->active_in_hierarchy()) continue;
        hook(*b);
    }
}

// Turns frame time into whole fixed steps and carries the rest over: with a step of 0.02, a frame
// of 0.05 runs 2 steps and leaves 0.01 for the next. Frames shorter than a step may run none. The
// step length must be above zero for the loop to end.
void World::run_fixed_steps() {
    fixed_accumulator_ += time_.delta;
    const float frame_delta = time_.delta;
    while (fixed_accumulator_ + fixed_epsilon >= time_.fixed_delta) {
        fixed_accumulator_ -= time_.fixed_delta;
        time_.in_fixed_step = true;
        // Code running in the step reads the fixed length as its delta. The frame's own delta is
        // put back after each step, so update() sees the right one.
        time_.delta = time_.fixed_delta;
        run_hook(Behaviour::hook_fixed_update, [](Behaviour& b) { b.fixed_update(); });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixed_step(*this, time_.fixed_delta);
        time_.in_fixed_step = false;
        time_.delta = frame_delta;
    }
    // The slack can run a step slightly early: 0.01999995 against 0.02 leaves about -0.00000005,
    // which is set to zero here.
    if (fixed_accumulator_ < 0.0) fixed_accumulator_ = 0.0;
}

void World::run_due_waits_and_calls() {
    // Only what was waiting before this pass runs now; new waits start counting from here.
    const std::uint64_t cutoff = serial_ + 1;
    std::vector<FrameWait> waits;  // waits made during this pass land in frame_waits_ for later
    waits.swap(frame_waits_);
    std::vector<FrameWait> keep;
    for (FrameWait& w : waits) {
        // Checked just before each resume, since a sequence continued earlier in this pass may
        // have stopped this one.
        if (!w.sequence || w.sequence->stopped) continue;
        const bool waiting = w.condition ? !w.condition() : w.frame >= time_.frame;
        if (waiting) {
            keep.push_back(std::move(w));
            continue;
        }
        resume(w.sequence, w.handle);
    }
    // Waits that are not over join the ones made during this pass, and sorting by serial lets the
    // next pass take them in the order they were made.
    keep.insert(keep.end(), std::make_move_iterator(frame_waits_.begin()), std::make_move_iterator(frame_waits_.end()));
    frame_waits_ = std::move(keep);
    std::sort(frame_waits_.begin(), frame_waits_.end(),
              [](const FrameWait& a, const FrameWait& b) { return a.serial < b.serial; });

    // Each span holds where its clock stood when the frame began, how far it has moved, and the
    // latest time that counts as due. frame_start_ has to be copied before step() moves the
    // clocks.
    const Scheduler::FrameSpan game{frame_start_.now, time_.now - frame_start_.now, time_.now + due_tolerance};
    const Scheduler::FrameSpan real{frame_start_.real_now, time_.real_now - frame_start_.real_now,
                                    time_.real_now + due_tolerance};
    // Entries are popped one by one, not collected beforehand, so a call that cancels another
    // still due in this frame keeps it from running.
    while (auto e = queue_.pop_due(game, real, cutoff)) {
        if (e->kind == Scheduler::Kind::Resume) {
            if (e->sequence) resume(e->sequence, e->handle);
        } else if (Behaviour* b = e->behaviour.get()) {
            // A call that falls due while its object is inactive is dropped, not put off. Only a
            // missing handler is logged.
            if (b->object_->active_in_hierarchy() && !b->removed_ && !deliver(*b, e->message, {})) {
                log_.write("Invoke " + std::string(e->message.name()) + " has no receiver on " + b->class_name());
            }
        }
    }
}

void World::run_due_removals() {
    // What the hooks of a removal destroy goes in the same pass. What is made during the pass
    // waits for the next one, so a pass always ends.
    const std::uint64_t first_new = serial_ + 1;
    // Judges the age of the target, not of the entry. If the pass begins at serial 100, object 40
    // destroyed by a hook during it still goes, though its entry is new; object 103, made during
    // the pass, waits.
    const auto made_before = [first_new](const Scheduler::Entry& e) {
        if (const Object* o = e.object.get()) return o->serial() < first_new;
        if (const Behaviour* b = e.behaviour.get()) return b->serial_ < first_new;
        return true;  // already gone: the entry only needs dropping
    };
    while (auto e = queue_.pop_due_removal(time_.now + due_tolerance, made_before)) {
        if (e->kind == Scheduler::Kind::RemoveObject) {
            if (Object* o = e->object.get()) destroy_now(*o);
        } else if (Behaviour* b = e->behaviour.get()) {
            remove_behaviour(*b);
        }
    }
}

// Only the end of a frame calls this, when no loop over behaviours or components is running:
// elsewhere those lists only grow, and removed entries stay as gaps.
void World::compact() {
    if (!needs_compact_) return;
    for (std::uint8_t h = 0; h < Behaviour::frame_hooks; ++h) {
        auto& list = hook_lists_[h];
        // Erasing moves behaviours to new slots: in a list of A, gap, C, the last goes from slot 2
        // to 1. Its stored slot must follow, or removing C later would clear the wrong place.
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->hook_slots_[h] = static_cast<std::uint32_t>(i);
    }
    // Components whose object is still alive are freed here; those of removed objects went with them.
    for (const ObjectRef& trimmed : trimmed_objects_) {
        if (Object* o = trimmed.get()) {
            std::erase_if(o->components_, [](const std::unique_ptr<Behaviour>& c) { return c->removed_; });
        }
    }
    trimmed_objects_.clear();
    needs_compact_ = false;
}

// Only notes the name; the switch comes at the end of the frame, so the calling hook keeps its
// objects until then. A later request in the same frame replaces this one.
void World::load_scene(std::string_view name) {
    if (!scenes_.has(name)) {
        log_.write("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    requested_scene_ = std::string(name);
}

void World::load_scene(int build_index) {
    const std::string name = scenes_.name_of(build_index);
    if (name.empty()) {
        log_.write("Scene with build index " + std::to_string(build_index) + " couldn't be loaded");
        return;
    }
    load_scene(name);
}

// Returns a handle even for an unknown scene, but that one is not queued, so its progress stays
// where it began.
std::shared_ptr<AsyncLoad> World::load_scene_async(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->scene = std::string(name);
    if (!scenes_.has(name)) {
        log_.write("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
        return load;
    }
    async_loads_.push_back(load);
    return load;
}

// Loading is paced by frames: with async_load_frames_ at 3, progress grows by about 0.3 a frame up
// to 0.9 and holds there until activation is allowed. The last part is filled in by
// load_scene_now().
void World::advance_async_loads() {
    for (auto& load : async_loads_) {
        if (load->progress < 0.9f) {
            load->progress = std::min(0.9f, load->progress + 0.9f / static_cast<float>(async_load_frames_));
        } else if (load->allow_scene_activation && requested_scene_.empty()) {
            requested_scene_ = load->scene;
        }
    }
}

// Looks the scene up before touching anything, so an unknown name leaves the current one in place.
// Otherwise it removes all but the kept roots, tells the systems, resets the time scale and builds
// the new scene.
void World::load_scene_now(std::string_view name) {
    const SceneRegistry::Builder* builder = scenes_.builder(name);
    if (!builder) {
        log_.write("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // The lists of behaviours and components are left as they are: this may run inside a hook,
    // while a loop walks them. The frame's end compacts them.
    remove_roots(true);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->scene_unloaded(*this);
    time_.scale = 1.0f;
    scene_name_ = std::string(name);
    for (auto& load : async_loads_) {
        // Matched by scene name, so a finished load also completes when the scene was opened
        // another way. Loads still below 0.9 stay queued.
        if (load->scene == scene_name_ && load->progress >= 0.9f) {
            load->progress = 1.0f;
            load->is_done = true;
        }
    }
    std::erase_if(async_loads_, [](const auto& l) { return l->is_done; });
    // Copied, so that the build does not depend on the registry's entry staying in place while it
    // runs.
    const SceneRegistry::Builder build = *builder;
    // The whole scene is built before anything in it wakes, so an awake hook of the first object
    // can already find the last.
    begin_build();
    build(*this);
    end_build();
}

void World::switch_scene() {
    if (requested_scene_.empty()) return;
    // The request is emptied before loading, so one made by the new scene's awake hooks is kept
    // and carried out at the end of the next frame.
    const std::string name = std::exchange(requested_scene_, {});
    load_scene_now(name);
}

// systems_ owns the systems and sets their order in a frame, which is the order of adding, not of
// slots. system_slots_ only points to them, and slots not yet filled hold null.
System& World::add_system(std::size_t slot, std::unique_ptr<System> system) {
    if (slot >= system_slots_.size()) system_slots_.resize(slot + 1, nullptr);
    system_slots_[slot] = system.get();
    systems_.push_back(std::move(system));
    return *systems_.back();
}

// Runs one frame. It may not be called from a hook, since nested frames would compact lists the
// outer one is walking; the Raised guard lowers the flag again even if a hook throws.
void World::step(float real_dt) {
    if (in_step_) throw std::logic_error("World::step called from inside a frame");
    const Raised in_step(in_step_);
    frame_start_ = time_;
    time_.unscaled_delta = real_dt;
    time_.real_now += real_dt;
    // Only game time is capped and scaled: a stall of 0.5 s at scale 1 moves the game clock by
    // about 0.333 and the real clock by the full 0.5.
    time_.delta = std::min(real_dt, max_frame_time) * time_.scale;
    time_.now += time_.delta;
    ++time_.frame;

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->begin_frame(*this);
    run_pending_starts();
    run_fixed_steps();
    run_pending_starts();
    run_hook(Behaviour::hook_update, [](Behaviour& b) { b.update(); });
    run_due_waits_and_calls();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->before_late_update(*this);
    run_hook(Behaviour::hook_late_update, [](Behaviour& b) { b.late_update(); });
    // Before drawing, so what was destroyed by the updates of this frame is no longer drawn in it.
    run_due_removals();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->draw(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->begin_gui(*this);
    run_hook(Behaviour::hook_on_gui, [](Behaviour& b) { b.on_gui(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->end_gui(*this);
    run_due_removals();  // what on_gui destroyed goes at the end of this frame too
    advance_async_loads();
    // Follows the async loads so that one which asks for its scene now is switched to in this same
    // frame, and precedes compact() because removing the old scene leaves gaps to clear.
    switch_scene();
    compact();
}

}  // namespace bc
