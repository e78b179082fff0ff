#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/media/audio_clip.h"

namespace bc {

// A WAV file that cannot be played: the message names the file and what is wrong with it.
class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the header of a RIFF WAVE file of PCM samples says, checked against the file's size.
struct WavInfo {
    int sample_rate = 0;
    int channels = 0;         // 1 or 2
    int bits_per_sample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    std::uint64_t data_offset = 0;  // where the samples begin in the file
    std::size_t frames = 0;         // whole frames only; a torn last frame is left out

    std::size_t bytes_per_frame() const { return static_cast<std::size_t>(channels * (bits_per_sample / 8)); }
    float length() const { return sample_rate > 0 ? static_cast<float>(static_cast<double>(frames) / sample_rate) : 0.0f; }
};

// The largest sample data a clip may hold; a header that claims more is refused.
inline constexpr std::uint64_t max_wav_data_bytes = 64ull << 20;

// Reads `size` bytes at `offset` into `out`; false when the source cannot give them.
using ByteReader = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

// Walks the chunks of a file of `file_size` bytes up to its sample data, reading only chunk
// headers and the format; throws WavError (prefixed with `name`) for anything but mono or
// stereo 8- or 16-bit PCM whose samples lie wholly inside the file.
WavInfo parse_wav_header(const ByteReader& read, std::uint64_t file_size, const std::string& name);
WavInfo parse_wav_header(std::span<const std::uint8_t> file, const std::string& name);

// The file's frames as mono samples in [-1, 1): stereo is averaged. `file` is the whole file
// that `info` was parsed from.
AudioClip::Samples decode_wav_samples(std::span<const std::uint8_t> file, const WavInfo& info);

// Reads only the header of the WAV file at `path`; throws WavError naming the file.
WavInfo read_wav_info(const std::filesystem::path& path);

// A clip named `name` whose length is known from the header at once, and whose samples are read
// from the file the first time they are needed (only the sound device needs them). If the file
// changed since its header was read, the clip plays silence of the length it promised.
AudioClip load_wav_clip(std::string name, const std::filesystem::path& path);

}  // namespace bc
