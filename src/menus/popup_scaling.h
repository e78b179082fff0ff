#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"
#include "platform/media/audio_clip.h"
#include "platform/ui/rect.h"

namespace bc {

// Scales a pop-up in from initial_scale_factor to final_scale_factor each time it is shown,
// and shows next_obj half-way. The scale is the object's local scale; a widget on the object
// is drawn at that scale about its centre.
class popup_scaling : public Behaviour {
    BC_BEHAVIOUR(popup_scaling, Behaviour)

public:
    // The blend factor for a progress of 0..1.
    std::function<float(float)> curve = [](float progress) { return progress; };
    float speed = 1.0f;
    float initial_scale_factor = 0.0f;
    float final_scale_factor = 1.0f;
    std::vector<ObjectRef> next_obj;
    bool QuickSlideOnEnable = true;
    bool is_sound_depended = false;
    std::shared_ptr<const AudioClip> hit_sound;
    // The template made at the pop-up's place when a sound-paced pop-up is 0.3 of the way in.
    std::string sound_end_effect;
    float instantiate_z_pos = -22.0f;

    float progress() const { return incrementStep; }

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    void show_next(bool shown);
    void restart();
    void blend();
    void blend_rect();
    void make_end_effect();

    float incrementStep = 0.0f;
    bool once = false;
    float sound_time = 0.0f;
    Rect full_rect_;
};
BC_MESSAGES(popup_scaling)

}  // namespace bc
