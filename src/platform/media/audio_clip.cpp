#include "platform/media/audio_clip.h"

#include <utility>

namespace bc {

AudioClip AudioClip::from_samples(std::string name, std::vector<float> samples, int sample_rate) {
    AudioClip clip;
    clip.name = std::move(name);
    if (sample_rate > 0) {
        clip.length = static_cast<float>(static_cast<double>(samples.size()) / sample_rate);
        clip.sample_rate = sample_rate;
        clip.samples = std::move(samples);
    }
    return clip;
}

}  // namespace bc
