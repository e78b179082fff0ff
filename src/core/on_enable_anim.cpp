/*
 * Turns a shot's score into words and a clip, then hides the object by a delayed message timed to
 * the clip's length.
 */
#include "core/on_enable_anim.h"

namespace bc {

void on_enable_anim::awake() {
    if (Animation* found = object().get<Animation>()) anim = found->ref<Animation>();
}

void on_enable_anim::start() { find_text_mesh(); }

void on_enable_anim::on_enable() { show_clip(anim_name); }

void on_enable_anim::set_text(int n) {
    // A score can arrive before start has run, so the text is looked up here as well.
    if (!text_mesh) find_text_mesh();
    Text* text = text_mesh.get();
    if (!text) return;
    if (n == 0) {
        transform().set_local_rotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        show_clip("new_missed");
        text->text = "You have Missed";
        return;
    }
    show_clip(anim_name);
    text->text = n > 10 ? "BullsEye" : "+" + std::to_string(n) + " points";
}

void on_enable_anim::hide_pop_up() { object().set_active(false); }

void on_enable_anim::show_clip(std::string_view clip) {
    Animation* animation = anim.get();
    // An unset animation and an unknown clip both leave state null; the pop-up then still hides,
    // after the fallback time.
    const AnimationState* state = animation ? animation->state(clip) : nullptr;
    float seconds = fallback_show_seconds;
    if (state) {
        seconds = state->length();
        animation->stop();
        animation->cross_fade(clip);
    } else {
        world().log().write("score pop-up: no clip named " + std::string(clip));
    }
    // Enabling the object and then calling set_text comes through here twice; only the second
    // timer survives.
    cancel_invoke("hide_pop_up"_msg);
    invoke("hide_pop_up"_msg, seconds);
}

void on_enable_anim::find_text_mesh() {
    if (Text* found = object().get<Text>()) text_mesh = found->ref<Text>();
}

}  // namespace bc
