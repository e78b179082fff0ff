/*
 * Keeps the time of a main clip and its one-shots, and mirrors their starts, stops and pauses to
 * the sound device if there is one. Starting the main clip goes through start_main and ending it
 * through end_main, which keep the flags, the time and the device's voice in step. advance moves
 * the sounds on and ends those that run out, with or without a device.
 */
#include "platform/media/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/world.h"
#include "platform/media/audio_output.h"
#include "platform/media/media.h"

namespace bc {

bool AudioSource::can_play() const {
    if (is_active_and_enabled()) return true;
    world().log().write("Can not play a disabled audio source");
    return false;
}

AudioOutput* AudioSource::output() const { return world().system<Media>().audio_output(); }

std::uint64_t AudioSource::next_voice() const { return world().system<Media>().next_voice(); }

void AudioSource::play() {
    if (!can_play() || !clip) return;
    // Must be read before end_main() sets the time to 0. The limit covers a clip exchanged for a
    // shorter one after the time was set.
    const float from = playing_ ? 0.0f : std::min(time_, clip->length());
    end_main();
    start_main(from);
}

void AudioSource::start_main(float from_seconds) {
    playing_ = true;
    paused_ = false;
    time_ = from_seconds;
    // Every start takes a new id, so a restarted clip is a new voice to the device.
    main_voice_ = next_voice();
    if (AudioOutput* out = output()) out->start(*this, main_voice_, *clip, from_seconds);
}

void AudioSource::end_main() {
    if (playing_) {
        if (AudioOutput* out = output()) out->stop(main_voice_);
    }
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::stop() {
    end_main();
    stop_one_shots();
}

void AudioSource::stop_one_shots() {
    if (AudioOutput* out = output()) {
        for (const Voice& v : voices_) out->stop(v.id);
    }
    voices_.clear();
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (AudioOutput* out = output()) out->set_paused(main_voice_, true);
}

void AudioSource::unpause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (AudioOutput* out = output()) out->set_paused(main_voice_, false);
}

void AudioSource::set_time(float seconds) {
    const float length = clip ? clip->length() : 0.0f;
    const float clamped = std::clamp(seconds, 0.0f, length);
    if (!playing_ || !clip) {
        time_ = clamped;
        return;
    }
    const bool was_paused = paused_;
    // The device has no call for seeking, so a seek ends the voice and starts another at the new
    // time. start_main clears the pause, which is why it is put back afterwards.
    end_main();
    start_main(clamped);
    if (was_paused) pause();
}

void AudioSource::play_one_shot(std::shared_ptr<const AudioClip> one_shot, float volume_scale) {
    if (!one_shot || !can_play()) return;
    const double now = world().time().real_now;
    // The record takes a copy of the pointer; the voice below takes the original by move, so this
    // has to come first.
    started_.push_back({one_shot, volume_scale, pitch, now});
    if (started_.size() > one_shot_record_size) started_.pop_front();
    Voice voice{std::move(one_shot), next_voice()};
    if (AudioOutput* out = output()) out->start(*this, voice.id, *voice.clip, 0.0f);
    voices_.push_back(std::move(voice));
}

void AudioSource::advance(float real_dt) {
    // One-shots follow the source's present pitch, not the one recorded at their start. A negative
    // pitch ends a new one-shot at its first step, as its time falls below 0.
    const float step = real_dt * pitch;
    if (playing_ && !paused_) advance_main(step);
    AudioOutput* out = output();
    std::erase_if(voices_, [&](Voice& v) {
        v.time += step;
        const bool done = v.time >= v.clip->length() || v.time < 0.0f;
        if (done && out) out->stop(v.id);
        return done;
    });
}

void AudioSource::advance_main(float step) {
    if (!clip) {
        end_main();  // the clip was taken away while it played
        return;
    }
    time_ += step;
    const float length = clip->length();
    if (time_ < length && time_ >= 0.0f) return;
    if (loop && length > 0.0f) {
        // Carries the overshoot into the next round: with length 2, a time of 2.3 becomes 0.3. The
        // voice goes on, since the device reads loop from the source.
        time_ = std::fmod(time_, length);
        if (time_ < 0.0f) time_ += length;
    } else {
        end_main();
    }
}

void AudioSource::on_enable() {
    world().system<Media>().add(*this);
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() {
    // Ends the one-shots as well, so their voice ids are not left sounding on the device.
    stop();
    world().system<Media>().remove(*this);
}

void AudioSource::on_destroy() { world().system<Media>().remove(*this); }

}  // namespace bc
