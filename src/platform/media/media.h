#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/system.h"
#include "platform/media/render_settings.h"

namespace bc {

class Animation;
class AudioOutput;
class AudioSource;
class Camera;
class ParticleEffect;
class Renderer;
class World;

// The headless model of what is seen and heard. Each frame, after update and the timed
// sequences and before late_update, it moves every enabled animation and particle effect on
// in game time and every audio source in real time. It lists the enabled cameras and
// renderers for the front end, and holds the scene's look and the listener's settings.
class Media : public System {
public:
    explicit Media(World& world) : world_(world) {}

    RenderSettings render_settings;
    float listener_volume = 1.0f;  // scales every source
    bool listener_paused = false;  // holds every sound where it is

    // Sounds go to this device when there is one. Not owned: clear it before the device goes,
    // since sources tell it of their voices stopping until they are destroyed.
    void set_audio_output(AudioOutput* output) { output_ = output; }
    AudioOutput* audio_output() const { return output_; }
    std::uint64_t next_voice() { return ++last_voice_; }

    // Components enlist themselves while enabled.
    void add(Animation& animation) { animations_.push_back(&animation); }
    void add(AudioSource& source) { audio_sources_.push_back(&source); }
    void add(ParticleEffect& effect) { particle_effects_.push_back(&effect); }
    void add(Camera& camera);
    void add(Renderer& renderer) { renderers_.push_back(&renderer); }
    void remove(Animation& animation);
    void remove(AudioSource& source);
    void remove(ParticleEffect& effect);
    void remove(Camera& camera);
    void remove(Renderer& renderer);

    const std::vector<Animation*>& animations() const { return animations_; }
    const std::vector<AudioSource*>& audio_sources() const { return audio_sources_; }
    const std::vector<ParticleEffect*>& particle_effects() const { return particle_effects_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    // In drawing order: rising depth, then the order they were enabled in.
    std::vector<Camera*> cameras() const;
    // The first enabled camera on an active object tagged "MainCamera" (see Camera::main). It
    // is looked for again only once a camera was enabled or disabled or a tag changed.
    Camera* main_camera();

    void before_late_update(World& world) override;
    void scene_unloaded(World& world) override;

private:
    template <class T>
    void drop(std::vector<T*>& list, T& item);
    template <class T, class Advance>
    void advance_all(std::vector<T*>& list, Advance advance);
    Camera* find_main_camera() const;
    // A camera came or went: the cached main one may be wrong or gone.
    void forget_main_camera();

    World& world_;
    std::vector<Animation*> animations_;
    std::vector<AudioSource*> audio_sources_;
    std::vector<ParticleEffect*> particle_effects_;
    std::vector<Camera*> cameras_;
    Camera* main_camera_ = nullptr;
    bool main_camera_known_ = false;
    std::uint64_t main_camera_tag_changes_ = 0;  // the world's count of tag changes when it was found
    std::vector<Renderer*> renderers_;
    AudioOutput* output_ = nullptr;
    std::uint64_t last_voice_ = 0;
    bool advancing_ = false;
};

}  // namespace bc
