#pragma once

#include "platform/engine/world.h"

namespace bc {

// Keeps its object across scene loads, once per process: a copy made later (the same object
// placed in another scene) removes itself.
class infinite_object : public Behaviour {
    BC_BEHAVIOUR(infinite_object, Behaviour)

public:
    static inline bool objCreated = false;

    void awake() override;
    void on_destroy() override;

private:
    bool kept_ = false;
};
BC_MESSAGES(infinite_object)

}  // namespace bc
