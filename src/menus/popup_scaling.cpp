#include "menus/popup_scaling.h"

#include "menus/GameManager1.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/media/audio_source.h"
#include "platform/ui/widget.h"

namespace bc {

void popup_scaling::awake() {
    if (const Widget* widget = object().get<Widget>()) full_rect_ = widget->rect;
}

// The first showing and every later one start the same way: next_obj hidden, the scale back
// at its start.
void popup_scaling::on_enable() {
    once = false;
    show_next(false);
    if (QuickSlideOnEnable) restart();
}

void popup_scaling::restart() {
    transform().set_local_scale(Vec3(initial_scale_factor));
    incrementStep = 0.0f;
    blend_rect();
    if (!is_sound_depended || GameManager1::isSoundMute || !hit_sound) return;
    if (AudioSource* source = object().get<AudioSource>()) source->play_one_shot(hit_sound, 1.0f);
    sound_time = hit_sound->length();
    once = false;
}

void popup_scaling::update() {
    if (incrementStep >= 0.5f && !once) {
        once = true;
        show_next(true);
    }
    if (incrementStep >= 1.0f) return;
    // A paused game has no frame time, so the pop-up steps by frames instead.
    if (world().time().scale <= 0.1f) {
        incrementStep += 0.03f;
        blend();
    }
    blend();
    const float dt = world().time().delta;
    if (!is_sound_depended) {
        incrementStep += speed * dt;
        return;
    }
    // Paced by the hit sound; with none played yet (sound muted) there is no length to pace
    // by, and the pop-up comes in at its own speed instead of staying small.
    incrementStep += sound_time > 0.0f ? dt / sound_time : speed * dt;
    if (incrementStep >= 0.3f && !once) {
        once = true;
        make_end_effect();
    }
}

void popup_scaling::blend() {
    const Vec3 current = transform().local_scale();
    const float t = curve ? curve(incrementStep) : incrementStep;
    transform().set_local_scale(current + (Vec3(final_scale_factor) - current) * t);
    blend_rect();
}

// Widgets are laid out by their rects, so the scale reaches the screen through the rect.
void popup_scaling::blend_rect() {
    Widget* widget = object().get<Widget>();
    if (!widget) return;
    const float s = transform().local_scale().x;
    const Vec2 centre = full_rect_.position() + full_rect_.size() * 0.5f;
    const Vec2 size = full_rect_.size() * s;
    widget->rect = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

void popup_scaling::show_next(bool shown) {
    for (const ObjectRef& ref : next_obj) {
        if (Object* o = ref.get()) o->set_active(shown);
    }
}

void popup_scaling::make_end_effect() {
    if (sound_end_effect.empty()) return;
    const Vec3 at = transform().position();
    world().instantiate(sound_end_effect, Vec3(at.x, at.y, instantiate_z_pos), math::identity());
}

}  // namespace bc
