/*
 * Keeps lists of raw pointers to the media components that enlist themselves, and once a frame
 * advances the animations, particle effects and audio sources among them. Components join through
 * add and leave through remove, which is allowed in the middle of the walk. The main camera is
 * cached and looked for again when a camera comes or goes, the world's tag count moves on, or the
 * cached camera stops being active.
 */
#include "platform/media/media.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "platform/media/animation.h"
#include "platform/media/audio_source.h"
#include "platform/media/camera.h"
#include "platform/media/particle_effect.h"
#include "platform/media/renderer.h"

namespace bc {

template <class T>
void Media::drop(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    // An item that is not listed is ignored, so on_disable and on_destroy may both remove the same
    // component.
    if (it == list.end()) return;
    // While the lists are walked, a leaving component only blanks its slot.
    if (advancing_) {
        *it = nullptr;
    } else {
        // Erasing keeps the order of the rest, which cameras() relies on to settle equal depths.
        list.erase(it);
    }
}

template <class T, class Advance>
void Media::advance_all(std::vector<T*>& list, Advance advance) {
    // An advance may enlist new components, so the count is fixed first and they wait for the next
    // frame. Indexing also survives the vector reallocating.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (T* item = list[i]) advance(*item);
    }
}

void Media::remove(Animation& animation) { drop(animations_, animation); }
void Media::remove(AudioSource& source) { drop(audio_sources_, source); }
void Media::remove(ParticleEffect& effect) { drop(particle_effects_, effect); }
void Media::add(Camera& camera) {
    cameras_.push_back(&camera);
    forget_main_camera();
}

void Media::remove(Camera& camera) {
    drop(cameras_, camera);
    forget_main_camera();
}

void Media::forget_main_camera() {
    main_camera_ = nullptr;
    main_camera_known_ = false;
}
void Media::remove(Renderer& renderer) { drop(renderers_, renderer); }

std::vector<Camera*> Media::cameras() const {
    std::vector<Camera*> sorted = cameras_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return sorted;
}

Camera* Media::main_camera() {
    // A camera whose object was just deactivated is still listed until its on_disable runs.
    const bool known = main_camera_known_ && main_camera_tag_changes_ == world_.tag_changes() &&
                       (!main_camera_ || main_camera_->is_active_and_enabled());
    if (!known) {
        main_camera_ = find_main_camera();
        // Set even when the search found nothing, so a null result is cached as well.
        main_camera_known_ = true;
        main_camera_tag_changes_ = world_.tag_changes();
    }
    return main_camera_;
}

// The one on the object made first, and the first of that object's cameras.
Camera* Media::find_main_camera() const {
    Camera* found = nullptr;
    for (Camera* c : cameras_) {
        if (!c || !c->is_active_and_enabled() || !c->object().compare_tag("MainCamera")) continue;
        // The lowest serial wins whatever the list order: of cameras on objects 7 and 3, the one
        // on 3 is taken.
        if (!found || c->object().serial() < found->object().serial() ||
            (&c->object() == &found->object() && c->serial() < found->serial())) {
            found = c;
        }
    }
    return found;
}

void Media::before_late_update(World& world) {
    const float game_dt = world.time().delta;
    const float real_dt = listener_paused ? 0.0f : world.time().unscaled_delta;
    advancing_ = true;
    advance_all(animations_, [&](Animation& a) { a.advance(game_dt); });
    advance_all(particle_effects_, [&](ParticleEffect& p) { p.advance(game_dt); });
    advance_all(audio_sources_, [&](AudioSource& s) { s.advance(real_dt); });
    advancing_ = false;
    std::erase(animations_, nullptr);
    std::erase(particle_effects_, nullptr);
    std::erase(audio_sources_, nullptr);
    std::erase(cameras_, nullptr);
    // Cameras and renderers are not walked, but one that left during the walk blanked its slot
    // too.
    std::erase(renderers_, nullptr);
}

void Media::scene_unloaded(World&) { render_settings = RenderSettings{}; }

}  // namespace bc
