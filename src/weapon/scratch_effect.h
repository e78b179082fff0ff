#pragma once

#include "platform/engine/world.h"
#include "platform/ui/image.h"

namespace bc {

// An animated scratch mark: the child image draws itself in, then the mark stretches to a
// randomly drawn size.
class scratch_effect : public Behaviour {
    BC_BEHAVIOUR(scratch_effect, Behaviour)

public:
    float time_of_scrath = 0.25f;
    float time_of_scaling = 1.5f;
    Ref<Image> child_image;
    Ref<Image> my_image;
    float scrath_lerper = 0.0f;
    float scaling_lerper = 0.0f;
    Vec3 initial_scale{1.0f, 1.0f, 1.0f};
    Vec3 final_scale{1.0f, 1.0f, 1.0f};

    void start() override;
    void update() override;

private:
    bool drawn() const;
};
BC_MESSAGES(scratch_effect)

}  // namespace bc
