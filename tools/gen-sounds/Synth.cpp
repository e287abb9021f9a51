/*
 * Builds and shapes mono sound in float buffers: noise, filtering and bell notes supply the
 * material, while mixing, fades, saturation and normalising rework a buffer in place. Times in
 * seconds become sample counts through one rounding helper, so lengths, fades and note starts
 * agree. Only the noise source and the filter carry state from call to call, so the order of calls
 * to them matters.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}

Synth::Buffer Synth::Silence(float seconds) {
    return Buffer(static_cast<size_t>(Samples(seconds)), 0.0f);
}

int Synth::Samples(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// Xorshift never leaves a zero state, hence the constructor's replacement of seed 0.
float Synth::Noise::Next() {
    // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

float Synth::Filter::Process(float in, float cutoffHz) {
    // The tangent below blows up at half the sample rate, so the cutoff stops at 9922.5 Hz.
    float fc = std::clamp(cutoffHz, 10.0f, 0.45f * kRate);
    float g = std::tan(std::numbers::pi_v<float> * fc / kRate);
    float k = 1.0f / q;
    float a1 = 1.0f / (1.0f + g * (g + k));
    float a2 = g * a1;
    float a3 = g * a2;
    float v3 = in - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    // Both integrator states carry over to the next sample; v1 is the band-pass output and v2 the
    // low-pass.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (mode) {
    case Mode::LOW_PASS:
        return v2;
    case Mode::BAND_PASS:
        return v1;
    case Mode::HIGH_PASS:
        return in - k * v1 - v2;
    }
    return v2;
}

void Synth::FilterLoop(Buffer& buffer, Filter::Mode mode, float cutoffHz, float q) {
    Filter f(mode, q);
    // First pass only settles the filter into the loop's steady state.
    for (float s : buffer) f.Process(s, cutoffHz);
    // The same filter runs on with its settled state; the first pass left the samples unchanged.
    for (float& s : buffer) s = f.Process(s, cutoffHz);
}

void Synth::FadeIn(Buffer& buffer, float seconds) {
    int n = std::min(Samples(seconds), static_cast<int>(buffer.size()));
    for (int i = 0; i < n; ++i) buffer[i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / n);
}

void Synth::FadeOut(Buffer& buffer, float seconds) {
    int size = static_cast<int>(buffer.size());
    int n = std::min(Samples(seconds), size);
    for (int i = 0; i < n; ++i) {
        // Reaches exactly 0 on the last sample.
        float x = static_cast<float>(i) / std::max(1, n - 1);
        buffer[size - n + i] *= 0.5f + 0.5f * std::cos(std::numbers::pi_v<float> * x);
    }
}

float Synth::ExpDecay(float t, float tau) {
    return std::exp(-t / tau);
}

// A negative `at` drops the head of `source`: at -10, its sample 10 lands on target sample 0.
void Synth::Mix(Buffer& target, const Buffer& source, int at, float gain) {
    for (size_t i = 0; i < source.size(); ++i) {
        long j = at + static_cast<long>(i);
        if (j >= 0 && j < static_cast<long>(target.size())) target[static_cast<size_t>(j)] += gain * source[i];
    }
}

void Synth::Normalize(Buffer& buffer, float peak) {
    if (buffer.empty()) return;
    double mean = 0;
    for (float s : buffer) mean += s;
    mean /= static_cast<double>(buffer.size());
    float max = 0.0f;
    for (float& s : buffer) {
        // The peak is measured after centring: 0.2 and 0.6 become -0.2 and 0.2, and a peak of 0.8
        // then scales by 4.
        s -= static_cast<float>(mean);
        max = std::max(max, std::abs(s));
    }
    if (max > 0.0f) {
        for (float& s : buffer) s *= peak / max;
    }
}

void Synth::Saturate(Buffer& buffer, float drive) {
    // Dividing by tanh(drive) keeps full scale at 1; `drive` must not be zero.
    float norm = std::tanh(drive);
    for (float& s : buffer) s = std::tanh(drive * s) / norm;
}

void Synth::Bell(Buffer& buffer, float at, float hz, float gain, float decay) {
    // Partials of a small bell: the fundamental, an octave, and two inharmonic overtones that
    // die away first and give the strike its shine.
    struct Partial {
        float ratio, level, decayScale;
    };
    constexpr Partial partials[] = {
        {1.0f, 1.0f, 1.0f}, {2.0f, 0.35f, 0.6f}, {2.76f, 0.2f, 0.35f}, {5.4f, 0.08f, 0.15f}};
    int start = Samples(at);
    // A few milliseconds of raised-cosine attack: a struck sound, not a click.
    int attack = Samples(0.004f);
    for (int i = 0; start + i < static_cast<int>(buffer.size()); ++i) {
        float t = TimeOf(i);
        // By eight time constants the fundamental is down to about 0.0003, and the other partials
        // are lower still.
        if (t > decay * 8.0f) break;
        float env = i < attack ? 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / attack) : 1.0f;
        float s = 0.0f;
        for (const Partial& p : partials) {
            // Skips partials near or above half the sample rate, which could alias: at 2000 Hz the
            // 5.4 partial (10800 Hz) is dropped.
            if (hz * p.ratio > 0.45f * kRate) continue;
            s += p.level * ExpDecay(t, decay * p.decayScale) * std::sin(kTwoPi * hz * p.ratio * t);
        }
        buffer[static_cast<size_t>(start + i)] += gain * env * s;
    }
}
