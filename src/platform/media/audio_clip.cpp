/*
 * Builds clips that have their samples, make them later or have none, all through the private
 * constructor. The length is fixed at construction, so it can be read without making any samples.
 */
#include "platform/media/audio_clip.h"

#include <stdexcept>
#include <utility>

namespace bc {

namespace {

float seconds_of(std::size_t frames, int sample_rate) {
    return sample_rate > 0 ? static_cast<float>(static_cast<double>(frames) / sample_rate) : 0.0f;
}

}  // namespace

AudioClip::AudioClip(std::string name, float length, int sample_rate, Generated<Samples> samples)
    : name_(std::move(name)), length_(length), sample_rate_(sample_rate), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, float length) : AudioClip(std::move(name), length, 0, Generated<Samples>(Samples{})) {}

AudioClip AudioClip::from_samples(std::string name, Samples samples, int sample_rate) {
    if (sample_rate <= 0) return AudioClip(std::move(name), 0.0f);
    // One sample per frame, as the sound is mono: 22050 samples at 44100 per second last 0.5
    // seconds.
    const float length = seconds_of(samples.size(), sample_rate);
    return AudioClip(std::move(name), length, sample_rate, Generated<Samples>(std::move(samples)));
}

AudioClip AudioClip::synthesised_on_first_use(std::string name, std::size_t frames, int sample_rate,
                                              std::function<Samples()> synthesise) {
    if (sample_rate <= 0) return AudioClip(std::move(name), 0.0f);
    // The recipe runs long after this call returns, so it holds its own copy of the name for the
    // error text.
    auto checked = [name, frames, synthesise = std::move(synthesise)] {
        Samples samples = synthesise();
        // The length was already announced from the frame count, so another number of samples
        // would contradict it.
        if (samples.size() != frames) {
            throw std::logic_error("clip '" + name + "' promised " + std::to_string(frames) + " samples and made " +
                                   std::to_string(samples.size()));
        }
        return samples;
    };
    return AudioClip(std::move(name), seconds_of(frames, sample_rate), sample_rate,
                     Generated<Samples>(std::function<Samples()>(std::move(checked))));
}

}  // namespace bc
