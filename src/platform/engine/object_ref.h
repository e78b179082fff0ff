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

}  // namespace bc
