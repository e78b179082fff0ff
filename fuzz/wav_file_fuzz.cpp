// Any bytes as a WAV file. The reader must take them or refuse them with a WavError, and the
// samples of a file it takes are decoded, so no header it lets through can point past the data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/media/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bc;
    const std::span<const std::uint8_t> file(data, size);
    try {
        const WavInfo info = parse_wav_header(file, "fuzz.wav");
        decode_wav_samples(file, info);
    } catch (const WavError&) {
    }
    return 0;
}
