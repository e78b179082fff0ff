#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/media/generated.h"

namespace bc {

// A sound as content hands it over: a name and a length, which is all a headless run needs,
// and for the real device its mono samples. A synthesised clip knows its length at once and
// makes its samples the first time they are read, which only the sound device does.
class AudioClip {
public:
    using Samples = std::vector<float>;

    // A clip of that length with no samples: sources keep its time, devices play nothing.
    AudioClip(std::string name, float length);
    // A clip whose length is that of its samples; no rate gives a clip of no length.
    static AudioClip from_samples(std::string name, Samples samples, int sample_rate);
    // A clip of `frames` samples at `sample_rate` that `synthesise` makes on first use; samples()
    // throws std::logic_error when it makes another number of them.
    static AudioClip synthesised_on_first_use(std::string name, std::size_t frames, int sample_rate,
                                              std::function<Samples()> synthesise);

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds at pitch 1
    int sample_rate() const { return sample_rate_; }
    const Samples& samples() const { return samples_.get(); }
    bool synthesised() const { return samples_.made(); }

    // How many clips have been synthesised on first use in this process.
    static std::uint64_t clips_synthesised() { return Generated<Samples>::runs(); }

private:
    AudioClip(std::string name, float length, int sample_rate, Generated<Samples> samples);

    std::string name_;
    float length_;
    int sample_rate_;
    Generated<Samples> samples_;
};

}  // namespace bc
