#pragma once

#include <memory>

namespace bc {

// A handle to an engine-owned thing (object or component) that knows when the thing is
// removed: get() then returns nullptr, so a handle never dangles.
template <class T, class Stored = T>
class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<Stored*> cell) : cell_(std::move(cell)) {}

    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    void reset() { cell_.reset(); }

private:
    std::shared_ptr<Stored*> cell_;
};

class Object;
using ObjectRef = Handle<Object>;

// Shows or hides the referenced object; does nothing once it is gone. A template only because
// Object is not complete here: it is instantiated where object.h is included.
template <class O>
void set_shown(const Handle<O>& object, bool shown) {
    if (O* o = object.get()) o->set_active(shown);
}

}  // namespace bc
