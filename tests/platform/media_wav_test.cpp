/*
 * Builds WAV files in memory, sound or deliberately damaged, and checks how they are read. The Wav
 * struct lays out the bytes; parse_wav_header turns them into a WavInfo, and decode_wav_samples
 * uses that together with the same bytes to produce mono floats. Refusals arrive as WavError,
 * whose text the tests search for the file's name and the reason. The last group writes files to
 * disk and goes through load_wav_clip, where header and samples are read at different times.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media/wav_file.h"
#include "support/temp_dir.h"

namespace bc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian, and shifting gives that order on any host: 22050 (0x5622) becomes
// 22 56 00 00 in hex.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Byte by byte: GCC 12 at -O3 warns falsely about a ranged insert into a vector here.
void tag(Bytes& b, const char* t) {
    // Reads exactly four characters, so a shorter name must be padded, as in "fmt " with its
    // space.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// A WAV file as a writer lays it out; each field can be set wrong.
struct Wav {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    int block_align = -1;  // -1: the right one
    // The size the chunk claims. At least 16 bytes of fields are written whatever it says, so 14
    // is a false claim and 18 adds two zero bytes.
    std::uint32_t fmt_size = 16;
    Bytes samples{};
    // Changes the claimed size and not the bytes written. It is wider than the 32-bit field so
    // that -1 can't clash with a real size.
    std::int64_t data_size = -1;  // -1: the samples' size
    Bytes before_data{};          // chunks between the format and the data
    bool data_first = false;

    Bytes bytes() const {
        Bytes fmt;
        tag(fmt, "fmt ");
        put32(fmt, fmt_size);
        put16(fmt, format);
        put16(fmt, channels);
        put32(fmt, rate);
        // Bytes in one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
        const auto align = static_cast<std::uint16_t>(block_align >= 0 ? block_align : channels * bits / 8);
        put32(fmt, rate * align);
        put16(fmt, align);
        put16(fmt, bits);
        fmt.resize(8 + std::max<std::size_t>(fmt_size, 16), 0);
        Bytes data;
        tag(data, "data");
        put32(data, static_cast<std::uint32_t>(data_size >= 0 ? data_size : static_cast<std::int64_t>(samples.size())));
        data.insert(data.end(), samples.begin(), samples.end());
        Bytes body;
        tag(body, "WAVE");
        // Normally the format goes in alone here, as before_data must come between it and the
        // data; with data_first both go in now and the data is not added again below.
        for (const Bytes* part : data_first ? std::vector<const Bytes*>{&data, &fmt} : std::vector<const Bytes*>{&fmt}) {
            body.insert(body.end(), part->begin(), part->end());
        }
        body.insert(body.end(), before_data.begin(), before_data.end());
        if (!data_first) body.insert(body.end(), data.begin(), data.end());
        Bytes out;
        tag(out, "RIFF");
        // The RIFF size leaves out its own 8-byte header. Four 16-bit mono samples give 4 + 24 +
        // 16 = 44 in a file of 52 bytes.
        put32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

Bytes pcm16(std::initializer_list<int> values) {
    Bytes b;
    // Going through int16 keeps the two's complement bits: -16384 becomes 0xC000, stored as 00 C0.
    for (int v : values) put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    return b;
}

TEST(WavFile, PcmOfEveryPlayableKindDecodesToMonoSamples) {
    Bytes list_chunk;  // an odd-sized chunk the reader must step over, pad byte included
    tag(list_chunk, "LIST");
    put32(list_chunk, 3);
    list_chunk.insert(list_chunk.end(), {'a', 'b', 'c', 0});
    const struct {
        const char* name;
        Wav wav;
        // One value per frame. 16-bit samples are divided by 32768, and stereo is averaged: (16384
        // + 0) / 2 gives 0.25. 8-bit samples are unsigned around 128, so 192 gives 64 / 128 = 0.5.
        std::vector<float> expected;
        int rate;
    } cases[] = {
        {"mono 16-bit", {.samples = pcm16({0, 16384, -32768, 32767})}, {0.0f, 0.5f, -1.0f, 32767.0f / 32768}, 22050},
        {"stereo 16-bit, averaged", {.channels = 2, .rate = 44100, .samples = pcm16({16384, 0, -16384, -16384})},
         {0.25f, -0.5f}, 44100},
        {"mono 8-bit", {.bits = 8, .samples = {128, 255, 0, 192}}, {0.0f, 127.0f / 128, -1.0f, 0.5f}, 22050},
        {"a torn last frame is left out", {.channels = 2, .samples = {0, 0, 0, 64, 1, 2}}, {0.25f}, 22050},
        {"other chunks and a longer format", {.fmt_size = 18, .samples = pcm16({-16384}), .before_data = list_chunk},
         {-0.5f}, 22050},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.wav.bytes();
        const WavInfo info = parse_wav_header(file, "test.wav");
        EXPECT_EQ(info.sample_rate, c.rate);
        EXPECT_EQ(info.frames, c.expected.size());
        EXPECT_FLOAT_EQ(info.length(), static_cast<float>(c.expected.size()) / static_cast<float>(c.rate));
        const AudioClip::Samples samples = decode_wav_samples(file, info);
        ASSERT_EQ(samples.size(), c.expected.size());
        for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_FLOAT_EQ(samples[i], c.expected[i]) << i;
    }
}

TEST(WavFile, DamagedOrHostileFilesAreRefusedWithTheReason) {
    const Wav good{.samples = pcm16({1, 2, 3, 4})};
    // Spoils a fresh copy of the good file, so that each case differs from it in one respect.
    auto with = [&](auto change) {
        Wav w = good;
        change(w);
        return w.bytes();
    };
    Bytes truncated = good.bytes();
    // Of the 8 sample bytes 5 remain, the two numbers the expected message quotes.
    truncated.resize(truncated.size() - 3);
    Bytes not_wave = good.bytes();
    // Byte 8 is the W of "WAVE", after "RIFF" and the 4-byte size.
    not_wave[8] = 'A';
    Bytes huge_chunk = with([](Wav& w) {
        tag(w.before_data, "junk");
        // Rounded up for its pad byte, this size is 0x100000000, which wraps to 0 in 32 bits. A
        // reader that wrapped would land on the real data chunk behind it instead of finding none.
        put32(w.before_data, 0xFFFFFFFFu);
    });
    const struct {
        const char* name;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"empty", {}, "too short for a WAV header"},
        {"not RIFF", Bytes(64, 'x'), "not a RIFF WAVE file"},
        {"not WAVE", not_wave, "not a RIFF WAVE file"},
        {"truncated samples", truncated, "is truncated: its data chunk claims 8 bytes and the file holds 5"},
        {"float samples", with([](Wav& w) { w.format = 3; }), "format 3 is not plain PCM"},
        {"three channels", with([](Wav& w) { w.channels = 3; }), "3 channels"},
        {"no channels", with([](Wav& w) { w.channels = 0; }), "0 channels"},
        {"24-bit", with([](Wav& w) { w.bits = 24; }), "24-bit samples"},
        {"no sample rate", with([](Wav& w) { w.rate = 0; }), "sample rate 0 Hz"},
        {"frames that do not fit", with([](Wav& w) { w.block_align = 7; }), "frames of 7 bytes"},
        {"short format", with([](Wav& w) { w.fmt_size = 14; }), "format chunk of 14 bytes is too short"},
        {"data first", with([](Wav& w) { w.data_first = true; }), "data comes before the format chunk"},
        {"a chunk that claims the world", huge_chunk, "has no data chunk"},
        {"data beyond any clip", with([](Wav& w) { w.data_size = 0x7FFFFFFF; }), "more than a clip may hold"},
        {"no samples", with([](Wav& w) { w.samples.clear(); }), "holds no samples"},
        {"half a frame", with([](Wav& w) { w.samples = {1}; }), "holds no samples"},
    };
    // The order of checks matters too: a data size of 0x7FFFFFFF also runs past the end of the
    // file, yet the clip limit is the reason expected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parse_wav_header(c.file, "bad.wav");
            ADD_FAILURE() << "accepted";
        } catch (const WavError& e) {
            // rfind from position 0 can match only at the start, so this asks for a prefix.
            EXPECT_EQ(std::string(e.what()).rfind("bad.wav: ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(WavFile, DecodingRefusesInfoThatDoesNotFitTheBytes) {
    const Bytes file = Wav{.samples = pcm16({1, 2})}.bytes();
    WavInfo info = parse_wav_header(file, "a.wav");
    // 1000 frames would need 2000 bytes where the file holds 4, so decoding has to measure the
    // info against the bytes it is given.
    info.frames = 1000;
    EXPECT_THROW(decode_wav_samples(file, info), WavError);
}

class WavOnDisk : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const Bytes& bytes) {
        const auto path = dir.path() / name;
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on return. An existing file is replaced, which the spoiled-file test relies on.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    test::TempDir dir;
};

TEST_F(WavOnDisk, AClipKnowsItsLengthFromTheHeaderAndReadsItsSamplesOnFirstUse) {
    const auto path = write("line.wav", Wav{.rate = 8000, .samples = pcm16({16384, -16384, 0, 0})}.bytes());
    const AudioClip clip = load_wav_clip("line", path);
    EXPECT_EQ(clip.name(), "line");
    EXPECT_FLOAT_EQ(clip.length(), 4.0f / 8000.0f);
    EXPECT_FALSE(clip.synthesised());
    EXPECT_EQ(clip.samples(), (AudioClip::Samples{0.5f, -0.5f, 0.0f, 0.0f}));
}

TEST_F(WavOnDisk, AMissingOrDamagedFileIsNamedInTheError) {
    Bytes cut = Wav{.samples = pcm16({1, 2, 3})}.bytes();
    // Leaves 5 of the 6 bytes the data chunk claims.
    cut.resize(cut.size() - 1);
    const auto damaged = write("cut.wav", cut);
    for (const auto& path : {dir.path() / "absent.wav", damaged}) {
        SCOPED_TRACE(path.filename().string());
        try {
            load_wav_clip("x", path);
            ADD_FAILURE() << "accepted";
        } catch (const WavError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

TEST_F(WavOnDisk, AFileSpoiledAfterItsHeaderWasReadPlaysSilenceOfThePromisedLength) {
    const auto path = write("line.wav", Wav{.samples = pcm16({16384, 16384, 16384})}.bytes());
    const AudioClip clip = load_wav_clip("line", path);
    // Replaces the file between loading and the first samples() call. The header already promised
    // 3 frames, so the clip gives 3 zeros rather than throwing in the middle of play.
    write("line.wav", Bytes(10, 'x'));
    EXPECT_EQ(clip.samples(), AudioClip::Samples(3, 0.0f));
}

}  // namespace
}  // namespace bc
