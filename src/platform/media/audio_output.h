#pragma once

#include <cstdint>

namespace bc {

class AudioSource;
struct AudioClip;

// The sound device, implemented by the front end. Sources keep their own time whether or not
// there is one; a voice is the main clip of a source or one of its one-shots, and its id is
// unique within the run. Volume, pitch, mute and loop are read from the source each frame
// until the voice is stopped.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void start(const AudioSource& source, std::uint64_t voice, const AudioClip& clip, float from_seconds) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    virtual void set_paused(std::uint64_t voice, bool paused) = 0;
};

}  // namespace bc
