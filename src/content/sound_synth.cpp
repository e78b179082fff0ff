#include "content/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace bc {

namespace {

using Samples = std::vector<float>;

constexpr float fs = static_cast<float>(game_sound_rate);
constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;
constexpr float peak_level = 0.9f;

std::size_t frames(float seconds) { return static_cast<std::size_t>(std::lround(seconds * fs)); }

// White noise in [-1, 1) from a xorshift generator: each sound owns one with a fixed seed, so
// its samples never depend on what else was drawn before.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Scale that brings noise filtered to `bandwidth_hz` back to about the level of full-band noise,
// so the gains in the recipes below compare loudness rather than filter widths.
float band_level(float bandwidth_hz) { return std::sqrt(0.5f * fs / bandwidth_hz); }

class OnePole {
public:
    explicit OnePole(float cutoff_hz) : a_(1.0f - std::exp(-two_pi * cutoff_hz / fs)) {}
    float lowpass(float x) { return y_ += a_ * (x - y_); }
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_;
    float y_ = 0.0f;
};

// A band-pass biquad (0 dB at the centre) that can be retuned while it runs.
class Bandpass {
public:
    Bandpass(float centre_hz, float q) : q_(q) { tune(centre_hz); }
    void tune(float centre_hz) {
        const float w = two_pi * centre_hz / fs;
        const float alpha = std::sin(w) / (2.0f * q_);
        const float a0 = 1.0f + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0f * std::cos(w) / a0;
        a2_ = (1.0f - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0_ * x + s1_;
        s1_ = -a1_ * y + s2_;
        s2_ = -b0_ * x - a2_ * y;
        return y;
    }

private:
    float q_;
    float b0_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float s1_ = 0.0f, s2_ = 0.0f;
};

// A sine whose pitch glides from `from_hz` towards `to_hz`: the drop that makes a boom.
class Glide {
public:
    Glide(float from_hz, float to_hz, float glide_seconds) : from_(from_hz), to_(to_hz), tau_(glide_seconds) {}
    explicit Glide(float hz) : Glide(hz, hz, 1.0f) {}
    float operator()() {
        const float hz = to_ + (from_ - to_) * std::exp(-t_ / tau_);
        phase_ = std::fmod(phase_ + two_pi * hz / fs, two_pi);
        t_ += 1.0f / fs;
        return std::sin(phase_);
    }

private:
    float from_, to_, tau_;
    float phase_ = 0.0f;
    float t_ = 0.0f;
};

// A hit: a linear rise over `attack`, then an exponential fall with time constant `tau`.
struct Strike {
    float attack;
    float tau;
    float length() const { return attack + 9.0f * tau; }  // down to about -80 dB
    float operator()(float t) const { return t < attack ? t / attack : std::exp(-(t - attack) / tau); }
};

// A held sound with raised-cosine fades at both ends.
struct Gate {
    float hold;
    float fade;
    float length() const { return hold; }
    float operator()(float t) const {
        const float edge = std::min(t, hold - t);
        return edge >= fade ? 1.0f : 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * edge / fade);
    }
};

// Mixes `gain` × envelope × source into `out` from `at` seconds on; the source is called once a
// sample, so filters inside it keep their state.
template <class Envelope, class Source>
void add(Samples& out, float at, Envelope envelope, float gain, Source&& source) {
    const std::size_t begin = frames(at);
    const std::size_t end = std::min(out.size(), begin + frames(envelope.length()));
    for (std::size_t i = begin; i < end; ++i) {
        out[i] += gain * envelope(static_cast<float>(i - begin) / fs) * source();
    }
}

auto lowpassed(Noise& noise, float cutoff_hz) {
    return [&noise, first = OnePole(cutoff_hz), second = OnePole(cutoff_hz),
            level = band_level(0.25f * std::numbers::pi_v<float> * cutoff_hz)]() mutable {
        return level * second.lowpass(first.lowpass(noise()));
    };
}

auto highpassed(Noise& noise, float cutoff_hz) {
    return [&noise, filter = OnePole(cutoff_hz)]() mutable { return filter.highpass(noise()); };
}

auto bandpassed(Noise& noise, float centre_hz, float q) {
    return [&noise, filter = Bandpass(centre_hz, q),
            level = band_level(0.5f * std::numbers::pi_v<float> * centre_hz / q)]() mutable {
        return level * filter(noise());
    };
}

// A metal part striking another: a short burst of band noise and the ring of the struck part,
// whose overtones sit at the inharmonic ratios of a small bar; `thunk_hz` adds a low knock.
struct Clack {
    float at;
    float gain;
    float body_hz;
    float ring_hz;
    float ring_tau;
    float thunk_hz = 0.0f;
};

void add_clack(Samples& out, Noise& noise, const Clack& c) {
    add(out, c.at, Strike{0.0003f, 0.003f}, c.gain, bandpassed(noise, c.body_hz, 1.5f));
    const float ratios[] = {1.0f, 1.58f, 2.37f};
    const float levels[] = {0.35f, 0.2f, 0.12f};
    for (int k = 0; k < 3; ++k) {
        add(out, c.at, Strike{0.0005f, c.ring_tau / ratios[k]}, c.gain * levels[k], Glide(c.ring_hz * ratios[k]));
    }
    if (c.thunk_hz > 0.0f) add(out, c.at, Strike{0.001f, 0.015f}, c.gain * 0.6f, Glide(c.thunk_hz * 1.5f, c.thunk_hz, 0.01f));
}

// Metal sliding on metal: band noise swelling and falling away.
void add_slide(Samples& out, Noise& noise, float at, float seconds, float centre_hz, float gain) {
    add(out, at, Gate{seconds, 0.4f * seconds}, gain, bandpassed(noise, centre_hz, 2.0f));
}

// A small Schroeder reverb: four damped combs in parallel, then two allpasses to smear them.
// The tail lives in the room `dry` was given: the buffer keeps its length.
Samples with_reverb(const Samples& dry, float rt60_seconds, float damping_hz, float wet) {
    constexpr std::size_t comb_delays[] = {1557, 1617, 1491, 1422};
    constexpr std::size_t allpass_delays[] = {556, 441};
    Samples tail(dry.size(), 0.0f);
    for (std::size_t delay : comb_delays) {
        std::vector<float> line(delay, 0.0f);
        const float feedback = std::pow(10.0f, -3.0f * static_cast<float>(delay) / (rt60_seconds * fs));
        OnePole damping(damping_hz);
        for (std::size_t i = 0, pos = 0; i < dry.size(); ++i, pos = (pos + 1) % delay) {
            const float y = line[pos];
            tail[i] += 0.25f * y;
            line[pos] = dry[i] + feedback * damping.lowpass(y);
        }
    }
    for (std::size_t delay : allpass_delays) {
        std::vector<float> line(delay, 0.0f);
        for (std::size_t i = 0, pos = 0; i < tail.size(); ++i, pos = (pos + 1) % delay) {
            const float delayed = line[pos];
            line[pos] = tail[i] + 0.5f * delayed;
            tail[i] = delayed - tail[i];
        }
    }
    Samples out(dry.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = dry[i] + wet * tail[i];
    return out;
}

void normalise(Samples& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    if (peak <= 0.0f) return;
    const float scale = peak_level / peak;
    for (float& v : s) v *= scale;
}

// Fades the last `fade_seconds` out, so a one-shot never ends on a click, and sets the peak.
Samples finished(Samples s, float fade_seconds) {
    const std::size_t fade = std::min(s.size(), frames(fade_seconds));
    for (std::size_t k = 0; k < fade; ++k) {
        const float x = static_cast<float>(k) / static_cast<float>(fade);  // 0 at the last sample
        s[s.size() - 1 - k] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * x);
    }
    normalise(s);
    return s;
}

Samples gunshot(Noise& noise, Samples s) {
    add(s, 0.0f, Strike{0.0003f, 0.006f}, 1.0f, highpassed(noise, 2000.0f));       // the crack
    add(s, 0.0f, Strike{0.001f, 0.05f}, 0.8f, lowpassed(noise, 900.0f));          // the blast
    add(s, 0.0f, Strike{0.002f, 0.16f}, 0.9f, Glide(110.0f, 42.0f, 0.06f));       // the boom
    return finished(with_reverb(s, 1.0f, 2500.0f, 0.35f), 0.1f);
}

// A small room around the rifle's moving parts.
Samples mechanism(Samples s) { return finished(with_reverb(s, 0.2f, 4000.0f, 0.12f), 0.02f); }

Samples bolt_start(Noise& noise, Samples s) {
    add_clack(s, noise, {0.0f, 1.0f, 2500.0f, 3100.0f, 0.03f});             // the handle lifts
    add_slide(s, noise, 0.05f, 0.15f, 4000.0f, 0.15f);
    add_clack(s, noise, {0.2f, 0.8f, 1800.0f, 2300.0f, 0.04f, 220.0f});     // the bolt hits its stop
    return mechanism(std::move(s));
}

Samples bolt_end(Noise& noise, Samples s) {
    add_slide(s, noise, 0.0f, 0.12f, 3500.0f, 0.15f);
    add_clack(s, noise, {0.12f, 1.0f, 2000.0f, 2700.0f, 0.04f, 260.0f});    // the bolt closes
    add_clack(s, noise, {0.22f, 0.6f, 3200.0f, 4100.0f, 0.025f});           // the handle drops
    return mechanism(std::move(s));
}

Samples reload_start(Noise& noise, Samples s) {
    add_clack(s, noise, {0.0f, 0.7f, 4500.0f, 5200.0f, 0.01f});             // the catch releases
    add_slide(s, noise, 0.03f, 0.22f, 2500.0f, 0.12f);                      // the magazine comes out
    add_clack(s, noise, {0.28f, 0.5f, 1500.0f, 1900.0f, 0.02f});
    return mechanism(std::move(s));
}

Samples reload_end(Noise& noise, Samples s) {
    for (float at : {0.0f, 0.09f, 0.18f}) add_clack(s, noise, {at, 0.55f, 3800.0f, 4600.0f, 0.012f});  // rounds
    add_clack(s, noise, {0.3f, 1.0f, 1400.0f, 2000.0f, 0.03f, 180.0f});     // the magazine seats
    return mechanism(std::move(s));
}

Samples board_hit(Noise& noise, Samples s) {
    add(s, 0.0f, Strike{0.001f, 0.04f}, 0.8f, Glide(190.0f, 120.0f, 0.02f));    // the thwack
    add(s, 0.0f, Strike{0.0005f, 0.015f}, 0.8f, lowpassed(noise, 1200.0f));
    // The plate rings on: a struck plate's partials fall away faster the higher they are.
    const float ratios[] = {1.0f, 2.76f, 5.4f};
    const float taus[] = {0.35f, 0.18f, 0.09f};
    const float levels[] = {0.5f, 0.3f, 0.15f};
    for (int k = 0; k < 3; ++k) add(s, 0.0f, Strike{0.0005f, taus[k]}, levels[k], Glide(1180.0f * ratios[k]));
    return finished(with_reverb(s, 0.5f, 3000.0f, 0.15f), 0.05f);
}

Samples click(Noise& noise, Samples s) {
    add(s, 0.0f, Strike{0.0003f, 0.006f}, 0.6f, Glide(2200.0f));
    add(s, 0.0f, Strike{0.0002f, 0.002f}, 0.5f, highpassed(noise, 3000.0f));
    return finished(std::move(s), 0.01f);
}

// A clock's tick: a woody knock and a short high ring, drier and lower than the click.
Samples tick(Noise& noise, Samples s) {
    add(s, 0.0f, Strike{0.0003f, 0.004f}, 0.7f, bandpassed(noise, 1800.0f, 3.0f));
    add(s, 0.0f, Strike{0.0005f, 0.02f}, 0.5f, Glide(3400.0f));
    add(s, 0.0f, Strike{0.001f, 0.01f}, 0.4f, Glide(700.0f, 500.0f, 0.005f));
    return finished(std::move(s), 0.01f);
}

// Two rising beeps with a touch of odd harmonic, so they cut through the gunfire.
Samples lock(Samples s) {
    const struct { float at, hold, hz; } beeps[] = {{0.0f, 0.07f, 1320.0f}, {0.11f, 0.1f, 1760.0f}};
    for (const auto& b : beeps) {
        add(s, b.at, Gate{b.hold, 0.004f}, 0.8f, Glide(b.hz));
        add(s, b.at, Gate{b.hold, 0.004f}, 0.15f, Glide(3.0f * b.hz));
    }
    return finished(std::move(s), 0.01f);
}

// The gunshot as heard in slow motion: everything lower, longer and in a bigger space.
Samples golden_fire(Noise& noise, Samples s) {
    add(s, 0.0f, Strike{0.01f, 0.6f}, 1.0f, Glide(90.0f, 38.0f, 0.25f));
    add(s, 0.0f, Strike{0.005f, 0.35f}, 0.9f, lowpassed(noise, 350.0f));
    add(s, 0.0f, Strike{0.002f, 0.03f}, 0.4f, lowpassed(noise, 2500.0f));
    return finished(with_reverb(s, 1.6f, 1200.0f, 0.4f), 0.15f);
}

// Air rushing past the spinning bullet, one rise and fall of the whoosh per loop. The last
// quarter second is cross-faded into the start, so the loop runs on without a seam.
Samples golden_flight(Noise& noise, Samples s) {
    const std::size_t n = s.size();
    const std::size_t fade = frames(0.25f);
    const std::size_t warm = frames(0.2f);  // lets the filters settle before the loop begins
    Bandpass air(900.0f, 1.2f);
    OnePole soften(2500.0f);  // takes the hiss off the band's upper skirt
    const float air_level = band_level(0.5f * std::numbers::pi_v<float> * 900.0f / 1.2f);
    auto rumble = lowpassed(noise, 160.0f);
    Samples x(warm + n + fade);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Every modulation repeats exactly once every n samples.
        const float cycle = two_pi * static_cast<float>(i % n) / static_cast<float>(n);
        air.tune(900.0f + 350.0f * std::sin(cycle));
        const float spin = 1.0f + 0.25f * std::sin(4.0f * cycle);
        x[i] = spin * (0.6f * air_level * soften.lowpass(air(noise())) + 0.5f * rumble());
    }
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = x[warm + i];
        if (i < fade) {
            // Equal power: the two stretches of noise are unrelated.
            const float w = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(fade);
            s[i] = std::sin(w) * x[warm + i] + std::cos(w) * x[warm + i + n];
        }
    }
    normalise(s);
    return s;
}

Samples golden_hit(Noise& noise, Samples s) {
    add(s, 0.0f, Strike{0.002f, 0.28f}, 1.0f, Glide(95.0f, 32.0f, 0.08f));
    add(s, 0.0f, Strike{0.001f, 0.05f}, 0.7f, lowpassed(noise, 1500.0f));   // the crunch
    add(s, 0.0f, Strike{0.01f, 0.3f}, 0.4f, lowpassed(noise, 250.0f));      // debris settling
    return finished(with_reverb(s, 0.9f, 1500.0f, 0.3f), 0.1f);
}

// How long each sound lasts, known without making it: the length of its clip and the room its
// recipe fills (reverb tails stay inside it).
float seconds_of(GameSound id) {
    switch (id) {
    case GameSound::gunshot: return 1.2f;
    case GameSound::bolt_start: return 0.3f;
    case GameSound::bolt_end: return 0.35f;
    case GameSound::reload_start: return 0.4f;
    case GameSound::reload_end: return 0.45f;
    case GameSound::board_hit: return 0.7f;
    case GameSound::click: return 0.06f;
    case GameSound::tick: return 0.12f;
    case GameSound::lock: return 0.26f;
    case GameSound::golden_fire: return 1.8f;
    case GameSound::golden_flight: return 2.0f;
    case GameSound::golden_hit: return 1.2f;
    }
    return 0.0f;
}

Samples samples_of(GameSound id) {
    Noise noise(0x9E3779B9u * (static_cast<std::uint32_t>(id) + 1u));
    Samples s(frames(seconds_of(id)), 0.0f);
    switch (id) {
    case GameSound::gunshot: return gunshot(noise, std::move(s));
    case GameSound::bolt_start: return bolt_start(noise, std::move(s));
    case GameSound::bolt_end: return bolt_end(noise, std::move(s));
    case GameSound::reload_start: return reload_start(noise, std::move(s));
    case GameSound::reload_end: return reload_end(noise, std::move(s));
    case GameSound::board_hit: return board_hit(noise, std::move(s));
    case GameSound::click: return click(noise, std::move(s));
    case GameSound::tick: return tick(noise, std::move(s));
    case GameSound::lock: return lock(std::move(s));
    case GameSound::golden_fire: return golden_fire(noise, std::move(s));
    case GameSound::golden_flight: return golden_flight(noise, std::move(s));
    case GameSound::golden_hit: return golden_hit(noise, std::move(s));
    }
    return s;
}

}  // namespace

std::string_view game_sound_name(GameSound id) {
    switch (id) {
    case GameSound::gunshot: return "gunshot";
    case GameSound::bolt_start: return "bolt_start";
    case GameSound::bolt_end: return "bolt_end";
    case GameSound::reload_start: return "reload_start";
    case GameSound::reload_end: return "reload_end";
    case GameSound::board_hit: return "board_hit";
    case GameSound::click: return "click";
    case GameSound::tick: return "tick";
    case GameSound::lock: return "lock";
    case GameSound::golden_fire: return "golden_fire";
    case GameSound::golden_flight: return "golden_flight";
    case GameSound::golden_hit: return "golden_hit";
    }
    return {};
}

AudioClip synthesise_game_sound(GameSound id) {
    return AudioClip::from_samples(std::string(game_sound_name(id)), samples_of(id), game_sound_rate);
}

const std::shared_ptr<const AudioClip>& game_sound(GameSound id) {
    // Each synthesised the first time it plays on the sound device, so a headless run never pays
    // for any, and a windowed run that never fires a golden bullet never pays for its sounds.
    static const auto clips = [] {
        std::array<std::shared_ptr<const AudioClip>, all_game_sounds.size()> made;
        for (GameSound sound : all_game_sounds) {
            made[static_cast<std::size_t>(sound)] = std::make_shared<const AudioClip>(AudioClip::synthesised_on_first_use(
                std::string(game_sound_name(sound)), frames(seconds_of(sound)), game_sound_rate,
                [sound] { return samples_of(sound); }));
        }
        return made;
    }();
    return clips[static_cast<std::size_t>(id)];
}

std::shared_ptr<const AudioClip> game_sound(std::string_view name) {
    for (GameSound id : all_game_sounds) {
        if (game_sound_name(id) == name) return game_sound(id);
    }
    return nullptr;
}

}  // namespace bc
