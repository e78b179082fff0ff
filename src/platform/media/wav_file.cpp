/*
 * Checks WAV files and turns their samples into mono floats. A header is walked chunk by chunk
 * through a ByteReader, so the same code serves a file on disk and bytes in memory. Loading a clip
 * reads just the header at first; the samples are read and decoded later, after the header has
 * been parsed again and compared with the first result. Problems in a header surface as WavError,
 * except in that later step, which falls back to silence.
 */
#include "platform/media/wav_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace bc {

namespace {

constexpr int wave_format_pcm = 1;
constexpr int min_sample_rate = 1000;
constexpr int max_sample_rate = 192000;
constexpr std::uint64_t riff_header_bytes = 12;
constexpr std::uint64_t chunk_header_bytes = 8;
constexpr std::uint64_t pcm_format_bytes = 16;

// Assembled byte by byte, so the result does not depend on the machine's byte order or on
// alignment.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool is_tag(const std::uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

// Walks the chunks in file order, remembering the format until the data chunk ends the walk. It
// keeps references to the reader and the name, so both must outlive it.
class HeaderWalk {
public:
    HeaderWalk(const ByteReader& read, std::uint64_t file_size, const std::string& name)
        : read_(read), file_size_(file_size), name_(name) {}

    WavInfo run() {
        std::array<std::uint8_t, riff_header_bytes> riff{};
        if (!fetch(0, riff)) fail("too short for a WAV header");
        if (!is_tag(riff.data(), "RIFF") || !is_tag(riff.data() + 8, "WAVE")) fail("not a RIFF WAVE file");
        // Chunks end where the RIFF says or where the file does, whichever is first.
        const std::uint64_t end = std::min(file_size_, chunk_header_bytes + le32(riff.data() + 4));
        std::uint64_t at = riff_header_bytes;
        while (at + chunk_header_bytes <= end) {
            std::array<std::uint8_t, chunk_header_bytes> chunk{};
            if (!fetch(at, chunk)) fail("cannot be read");
            const std::uint64_t body = at + chunk_header_bytes;
            const std::uint64_t size = le32(chunk.data() + 4);
            if (is_tag(chunk.data(), "fmt ")) {
                read_format(body, size, end);
            } else if (is_tag(chunk.data(), "data")) {
                // The walk stops here, so chunks after the samples are never looked at.
                return data_at(body, size);
            }
            // A chunk at 36 with 5 bytes has its body at 44 and its successor at 50. Each step
            // moves on by at least the 8 header bytes, so even empty chunks cannot stall the loop.
            at = body + size + (size & 1u);  // chunks are padded to an even size
        }
        fail("has no data chunk");
    }

private:
    [[noreturn]] void fail(const std::string& why) const { throw WavError(name_ + ": " + why); }

    template <std::size_t N>
    bool fetch(std::uint64_t offset, std::array<std::uint8_t, N>& out) const {
        // The size check comes first, so the reader is never asked for bytes past the stated end
        // of the file.
        return offset + N <= file_size_ && read_(offset, out);
    }

    void read_format(std::uint64_t body, std::uint64_t size, std::uint64_t end) {
        if (format_) fail("has two format chunks");
        // A longer format chunk is accepted; just its first 16 bytes are read and the walk skips
        // the rest.
        if (size < pcm_format_bytes) fail("format chunk of " + std::to_string(size) + " bytes is too short");
        if (body + size > end) fail("format chunk runs past the end of the file");
        std::array<std::uint8_t, pcm_format_bytes> f{};
        if (!fetch(body, f)) fail("cannot be read");
        WavInfo info;
        const int format = le16(f.data());
        info.channels = le16(f.data() + 2);
        const std::uint32_t rate = le32(f.data() + 4);
        const int block_align = le16(f.data() + 12);
        info.bits_per_sample = le16(f.data() + 14);
        if (format != wave_format_pcm) fail("format " + std::to_string(format) + " is not plain PCM");
        if (info.channels != 1 && info.channels != 2) fail(std::to_string(info.channels) + " channels (1 or 2 play)");
        if (info.bits_per_sample != 8 && info.bits_per_sample != 16) {
            fail(std::to_string(info.bits_per_sample) + "-bit samples (8 or 16 play)");
        }
        if (rate < min_sample_rate || rate > max_sample_rate) fail("sample rate " + std::to_string(rate) + " Hz");
        info.sample_rate = static_cast<int>(rate);
        // Needs the channels and bits checked above: 16-bit stereo must give 2 * 2 = 4 bytes. The
        // decoder steps by this computed size.
        if (block_align != static_cast<int>(info.bytes_per_frame())) {
            fail("frames of " + std::to_string(block_align) + " bytes do not fit its channels and bits");
        }
        format_ = info;
    }

    WavInfo data_at(std::uint64_t body, std::uint64_t size) const {
        if (!format_) fail("data comes before the format chunk");
        // This limit also bounds the memory that decoding will allocate.
        if (size > max_wav_data_bytes) fail("claims " + std::to_string(size) + " bytes of samples, more than a clip may hold");
        // The chunk's header was read from inside the file, so body is at most file_size_ and the
        // subtraction below cannot wrap.
        if (body + size > file_size_) {
            fail("is truncated: its data chunk claims " + std::to_string(size) + " bytes and the file holds " +
                 std::to_string(file_size_ - body));
        }
        WavInfo info = *format_;
        info.data_offset = body;
        // Division drops a torn last frame: 10 bytes of 4-byte frames give 2. The divisor is not
        // zero, since read_format admits just 1 or 2 channels of 8 or 16 bits.
        info.frames = static_cast<std::size_t>(size / info.bytes_per_frame());
        if (info.frames == 0) fail("holds no samples");
        return info;
    }

    const ByteReader& read_;
    std::uint64_t file_size_;
    const std::string& name_;
    std::optional<WavInfo> format_;
};

// The reader holds a view and not a copy, so the bytes must outlive it.
ByteReader memory_reader(std::span<const std::uint8_t> file) {
    return [file](std::uint64_t offset, std::span<std::uint8_t> out) {
        // Comparing with what is left after offset avoids a sum that could overflow.
        if (offset > file.size() || out.size() > file.size() - offset) return false;
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    };
}

std::uint64_t size_of(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The error_code overload does not throw its own exception for a failed query, so callers see
    // a WavError that names the file.
    if (error) throw WavError(path.string() + ": cannot be read (" + error.message() + ")");
    return size;
}

float sample_at(const std::uint8_t* p, int bits) {
    // Unsigned 8-bit samples are centred on 128: 0 gives -1, 128 gives 0 and 255 gives about
    // 0.992.
    if (bits == 8) return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    // The cast to a signed type restores negative samples: bytes 00 80 become -32768, which gives
    // -1.
    return static_cast<float>(static_cast<std::int16_t>(le16(p))) / 32768.0f;
}

// The whole file, or nothing when it cannot be read in full.
std::optional<std::vector<std::uint8_t>> read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Compares the layout and not the samples, so a file whose sound was replaced by one of the same
// shape still plays.
bool same_layout(const WavInfo& a, const WavInfo& b) {
    return a.sample_rate == b.sample_rate && a.channels == b.channels && a.bits_per_sample == b.bits_per_sample &&
           a.data_offset == b.data_offset && a.frames == b.frames;
}

}  // namespace

WavInfo parse_wav_header(const ByteReader& read, std::uint64_t file_size, const std::string& name) {
    return HeaderWalk(read, file_size, name).run();
}

WavInfo parse_wav_header(std::span<const std::uint8_t> file, const std::string& name) {
    return parse_wav_header(memory_reader(file), file.size(), name);
}

AudioClip::Samples decode_wav_samples(std::span<const std::uint8_t> file, const WavInfo& info) {
    const std::size_t frame_bytes = info.bytes_per_frame();
    // Dividing the bytes that remain, instead of multiplying the frames, keeps a large frame count
    // from overflowing the check.
    if (info.data_offset > file.size() || info.frames > (file.size() - info.data_offset) / frame_bytes) {
        throw WavError("the samples lie outside the file they were parsed from");
    }
    const int bytes_per_sample = info.bits_per_sample / 8;
    AudioClip::Samples out(info.frames);
    const std::uint8_t* p = file.data() + info.data_offset;
    for (std::size_t i = 0; i < info.frames; ++i, p += frame_bytes) {
        float sum = 0.0f;
        for (int c = 0; c < info.channels; ++c) sum += sample_at(p + c * bytes_per_sample, info.bits_per_sample);
        // Averaging keeps stereo in range: 0.5 and -0.25 give 0.125. Mono is divided by 1 and
        // stays as it was.
        out[i] = sum / static_cast<float>(info.channels);
    }
    return out;
}

WavInfo read_wav_info(const std::filesystem::path& path) {
    const std::uint64_t size = size_of(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw WavError(path.string() + ": cannot be opened");
    ByteReader from_file = [&in](std::uint64_t offset, std::span<std::uint8_t> out) {
        // A short read leaves the stream in a failed state, which would make the next seek fail
        // too.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return in.gcount() == static_cast<std::streamsize>(out.size());
    };
    return parse_wav_header(from_file, size, path.string());
}

AudioClip load_wav_clip(std::string name, const std::filesystem::path& path) {
    const WavInfo info = read_wav_info(path);
    // The path and header are captured by value because this runs long after load_wav_clip has
    // returned.
    return AudioClip::synthesised_on_first_use(std::move(name), info.frames, info.sample_rate, [path, info] {
        const auto bytes = read_all(path);
        if (bytes) {
            try {
                // The header is parsed afresh because the file may have changed; decoding by the
                // old offsets could read other data as sound.
                const WavInfo now = parse_wav_header(*bytes, path.string());
                if (same_layout(now, info)) return decode_wav_samples(*bytes, now);
            } catch (const WavError&) {
                // Changed into something unplayable since: the silence below.
            }
        }
        // Reached when the file cannot be read, no longer parses or has another layout. The frame
        // count matches the length already given to the clip.
        return AudioClip::Samples(info.frames, 0.0f);
    });
}

}  // namespace bc
