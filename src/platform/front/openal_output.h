#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>

#include "platform/media/audio_output.h"

namespace bc {
class Media;
}

namespace bc::front {

// The sound device through OpenAL Soft: each clip's samples (synthesised when the clip first
// plays) become one buffer, each voice one
// source. Without a device (or with one that cannot be set up) it says so once and stays
// silent, as a headless run does; sources keep their own time either way.
class OpenAlOutput : public AudioOutput {
public:
    explicit OpenAlOutput(std::ostream& err);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    bool has_device() const { return context_ != nullptr; }

    void start(const AudioSource& source, std::uint64_t voice, const AudioClip& clip, float from_seconds) override;
    void stop(std::uint64_t voice) override;
    void set_paused(std::uint64_t voice, bool paused) override;

    // Reads volume, pitch, mute and loop from each voice's source, and holds every voice while
    // the listener is paused. Call once a frame, after the world's step.
    void update(const Media& media);

private:
    struct Voice {
        const AudioSource* source;
        ALuint al_source;
        ALuint buffer;
        bool one_shot;
        float volume_scale;
        bool paused = false;
        bool held = false;  // by the listener's pause or a pitch that stops time
    };
    // A buffer is known by the clip it was made from and that clip's samples, so a clip made
    // later at the same address is not taken for an earlier one.
    struct BufferKey {
        const AudioClip* clip;
        const float* samples;
        std::size_t count;
        int rate;
        bool operator==(const BufferKey&) const = default;
    };
    struct BufferKeyHash {
        std::size_t operator()(const BufferKey& k) const;
    };

    ALuint buffer_for(const AudioClip& clip);
    void drop_unused_buffers();
    void apply_settings(Voice& voice);
    void say_once(const std::string& problem);

    std::ostream& err_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::unordered_map<std::uint64_t, Voice> voices_;
    std::unordered_map<BufferKey, ALuint, BufferKeyHash> buffers_;
    float listener_volume_ = 1.0f;
    bool listener_paused_ = false;
    bool said_source_problem_ = false;
};

}  // namespace bc::front
