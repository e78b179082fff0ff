#include "content/music_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

namespace bc {

namespace {

constexpr float fs = static_cast<float>(game_music_rate);
constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;
constexpr float music_peak = 0.5f;

std::size_t music_frames() { return static_cast<std::size_t>(std::lround(game_music_seconds * fs)); }

float note_hz(int semitones_from_a4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitones_from_a4) / 12.0f); }

// A plucked note: a quick rise, an exponential fall, two soft overtones.
void add_pluck(std::vector<float>& s, float at, float hz, float gain, float decay) {
    const std::size_t begin = static_cast<std::size_t>(at * fs);
    const std::size_t length = static_cast<std::size_t>(4.0f * decay * fs);
    for (std::size_t i = 0; i < length; ++i) {
        // Wraps round, so a note near the loop's end rings on into its start.
        const std::size_t k = (begin + i) % s.size();
        const float t = static_cast<float>(i) / fs;
        const float envelope = std::min(1.0f, t / 0.005f) * std::exp(-t / decay);
        const float phase = two_pi * hz * t;
        s[k] += gain * envelope * (std::sin(phase) + 0.3f * std::sin(2.0f * phase) + 0.1f * std::sin(3.0f * phase));
    }
}

// A sustained chord that swells in and out over its bar: it starts and ends at silence, so
// bars join, and the loop wraps, without a click.
void add_pad(std::vector<float>& s, float at, float seconds, const std::array<int, 3>& chord, float gain) {
    const std::size_t begin = static_cast<std::size_t>(at * fs);
    const std::size_t length = static_cast<std::size_t>(seconds * fs);
    for (std::size_t i = 0; i < length && begin + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / fs;
        const float swell = std::sin(std::numbers::pi_v<float> * t / seconds);
        float v = 0.0f;
        for (int note : chord) v += std::sin(two_pi * note_hz(note) * t);
        s[begin + i] += gain * swell * swell * v / 3.0f;
    }
}

void normalise(std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    if (peak <= 0.0f) return;
    for (float& v : s) v *= music_peak / peak;
}

// Four bars of two seconds: a slow progression under an arpeggio.
std::vector<float> menu_piece() {
    std::vector<float> s(music_frames(), 0.0f);
    const std::array<std::array<int, 3>, 4> chords{{{-9, -5, -2}, {-14, -10, -7}, {-12, -9, -5}, {-7, -3, 0}}};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const float at = 2.0f * static_cast<float>(bar);
        add_pad(s, at, 2.0f, chords[bar], 0.35f);
        for (int step = 0; step < 8; ++step) {
            const int note = chords[bar][static_cast<std::size_t>(step % 3)] + 12 * (step / 3 % 2 + 1);
            add_pluck(s, at + 0.25f * static_cast<float>(step), note_hz(note), 0.25f, 0.3f);
        }
    }
    return s;
}

// A low pulse on every beat, a muffled drum on the off-beats and a falling figure: tension.
std::vector<float> mission_piece() {
    std::vector<float> s(music_frames(), 0.0f);
    const std::array<int, 4> roots{-33, -33, -31, -34};
    for (int beat = 0; beat < 32; ++beat) {
        const float at = 0.25f * static_cast<float>(beat);
        add_pluck(s, at, note_hz(roots[static_cast<std::size_t>(beat / 8)]), 0.5f, 0.12f);
        if (beat % 2 == 1) add_pluck(s, at, 55.0f, 0.4f, 0.05f);
        if (beat % 8 == 4) add_pluck(s, at, note_hz(roots[static_cast<std::size_t>(beat / 8)] + 27), 0.15f, 0.6f);
    }
    return s;
}

}  // namespace

std::vector<float> synthesise_game_music(GameMusic piece) {
    std::vector<float> s = piece == GameMusic::menu ? menu_piece() : mission_piece();
    normalise(s);
    return s;
}

const std::shared_ptr<const AudioClip>& game_music(GameMusic piece) {
    static const std::array<std::shared_ptr<const AudioClip>, 2> clips{
        std::make_shared<const AudioClip>(AudioClip::synthesised_on_first_use(
            "menu_music", music_frames(), game_music_rate, [] { return synthesise_game_music(GameMusic::menu); })),
        std::make_shared<const AudioClip>(AudioClip::synthesised_on_first_use(
            "mission_music", music_frames(), game_music_rate,
            [] { return synthesise_game_music(GameMusic::mission); })),
    };
    return clips[piece == GameMusic::menu ? 0 : 1];
}

}  // namespace bc
