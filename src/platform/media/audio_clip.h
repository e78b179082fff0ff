#pragma once

#include <string>
#include <vector>

namespace bc {

// A sound as content hands it over: a name and a length, and for the real device its mono
// samples. Headless runs only need the length.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds at pitch 1
    std::vector<float> samples{};
    int sample_rate = 0;

    // A clip whose length is that of its samples; no rate gives a clip of no length.
    static AudioClip from_samples(std::string name, std::vector<float> samples, int sample_rate);
};

}  // namespace bc
