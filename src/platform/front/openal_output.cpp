#include "platform/front/openal_output.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/media/media.h"

namespace bc::front {

namespace {

constexpr float min_pitch = 0.01f;
constexpr float max_pitch = 4.0f;
// Clips made afresh for each scene would otherwise pile up buffers for the whole run.
constexpr std::size_t max_buffers = 256;

std::vector<ALshort> to_pcm16(const std::vector<float>& samples) {
    std::vector<ALshort> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        if (!std::isfinite(s)) return ALshort{0};
        return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

// The engine says nothing of which voice of a source is its main clip; the main clip is the
// one playing from the source's own time, and one-shots are recorded just before they start.
bool starts_main_clip(const AudioSource& source, const AudioClip& clip, float from_seconds) {
    return source.is_playing() && source.clip.get() == &clip && source.time() == from_seconds;
}

float one_shot_volume_scale(const AudioSource& source, const AudioClip& clip) {
    const auto& started = source.one_shots_started();
    if (!started.empty() && started.back().clip.get() == &clip) return started.back().volume_scale;
    return 1.0f;
}

}  // namespace

std::size_t OpenAlOutput::BufferKeyHash::operator()(const BufferKey& k) const {
    const std::hash<const void*> h;
    return h(k.clip) ^ (h(k.samples) << 1) ^ (k.count << 3) ^ static_cast<std::size_t>(k.rate);
}

OpenAlOutput::OpenAlOutput(std::ostream& err) : err_(err) {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        err_ << "brindlecrest: no sound device; playing silently\n";
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || alcMakeContextCurrent(context_) != ALC_TRUE) {
        err_ << "brindlecrest: the sound device cannot be set up; playing silently\n";
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
    }
}

OpenAlOutput::~OpenAlOutput() {
    if (!context_) return;
    for (auto& [id, voice] : voices_) alDeleteSources(1, &voice.al_source);
    for (auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlOutput::say_once(const std::string& problem) {
    if (said_source_problem_) return;
    said_source_problem_ = true;
    err_ << "brindlecrest: " << problem << "; some sounds stay silent\n";
}

ALuint OpenAlOutput::buffer_for(const AudioClip& clip) {
    const BufferKey key{&clip, clip.samples().data(), clip.samples().size(), clip.sample_rate()};
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;
    if (buffers_.size() >= max_buffers) drop_unused_buffers();
    const std::vector<ALshort> pcm = to_pcm16(clip.samples());
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 clip.sample_rate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        say_once("the sound device refused the clip '" + clip.name() + "'");
        return 0;
    }
    buffers_.emplace(key, buffer);
    return buffer;
}

void OpenAlOutput::drop_unused_buffers() {
    std::unordered_set<ALuint> in_use;
    for (const auto& [id, voice] : voices_) in_use.insert(voice.buffer);
    std::erase_if(buffers_, [&](auto& item) {
        if (in_use.contains(item.second)) return false;
        alDeleteBuffers(1, &item.second);
        return true;
    });
}

void OpenAlOutput::start(const AudioSource& source, std::uint64_t voice, const AudioClip& clip, float from_seconds) {
    // A clip with only a length has nothing to play; a synthesised one makes its samples now.
    if (!context_ || clip.sample_rate() <= 0 || clip.samples().empty()) return;
    stop(voice);
    const bool one_shot = !starts_main_clip(source, clip, from_seconds);
    const ALuint buffer = buffer_for(clip);
    if (!buffer) return;
    ALuint al_source = 0;
    alGetError();
    alGenSources(1, &al_source);
    if (alGetError() != AL_NO_ERROR) {
        say_once("the sound device has no more voices");
        return;
    }
    // Sounds are not placed in space: every source sits on the listener.
    alSourcei(al_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(al_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(al_source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(al_source, AL_SEC_OFFSET, std::max(0.0f, from_seconds));
    Voice& v = voices_[voice] = {&source, al_source, buffer, one_shot, one_shot ? one_shot_volume_scale(source, clip) : 1.0f};
    // Set up before it plays, so the sound never starts at the wrong volume or while it should hold.
    apply_settings(v);
    if (!v.held) alSourcePlay(al_source);
}

void OpenAlOutput::stop(std::uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second.al_source);
    alDeleteSources(1, &it->second.al_source);
    voices_.erase(it);
}

void OpenAlOutput::set_paused(std::uint64_t voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = paused;
    if (paused) {
        alSourcePause(it->second.al_source);
    } else if (!it->second.held) {
        alSourcePlay(it->second.al_source);
    }
}

void OpenAlOutput::apply_settings(Voice& voice) {
    const AudioSource& s = *voice.source;
    const float volume = s.mute ? 0.0f : std::max(0.0f, s.volume * voice.volume_scale * listener_volume_);
    alSourcef(voice.al_source, AL_GAIN, volume);
    alSourcef(voice.al_source, AL_PITCH, std::clamp(s.pitch, min_pitch, max_pitch));
    alSourcei(voice.al_source, AL_LOOPING, !voice.one_shot && s.loop ? AL_TRUE : AL_FALSE);
    // A pitch of zero or below stops the source's time, so its sound holds too.
    const bool hold = listener_paused_ || !(s.pitch > 0.0f);
    if (hold == voice.held) return;
    voice.held = hold;
    if (hold) {
        alSourcePause(voice.al_source);
    } else if (!voice.paused) {
        alSourcePlay(voice.al_source);
    }
}

void OpenAlOutput::update(const Media& media) {
    if (!context_) return;
    listener_volume_ = media.listener_volume;
    listener_paused_ = media.listener_paused;
    const std::unordered_set<const AudioSource*> alive(media.audio_sources().begin(), media.audio_sources().end());
    // A voice whose source is gone keeps its last settings until the engine stops it.
    for (auto& [id, voice] : voices_) {
        if (alive.contains(voice.source)) apply_settings(voice);
    }
}

}  // namespace bc::front
