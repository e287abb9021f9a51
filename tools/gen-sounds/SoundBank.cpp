#include "SoundBank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
using Buffer = Synth::Buffer;
using Mode = Synth::Filter::Mode;

// Equal-tempered note frequencies used below.
constexpr float kC4 = 261.63f, kEb4 = 311.13f, kG4 = 392.00f;
constexpr float kA5 = 880.00f, kC5 = 523.25f, kE5 = 659.25f, kG5 = 783.99f;
constexpr float kC6 = 1046.50f, kD6 = 1174.66f, kE6 = 1318.51f, kG6 = 1567.98f, kA6 = 1760.00f;

Buffer NoiseBuffer(float seconds, std::uint32_t seed) {
    Buffer b = Synth::Silence(seconds);
    Synth::Noise n(seed);
    for (float& s : b) s = n.Next();
    return b;
}

}  // namespace

std::vector<SoundBank::Sound> SoundBank::All() {
    return {
        {"saw_loop.wav", true, SawLoop()},
        {"saber_hum.wav", true, SaberHum()},
        {"chainsaw_loop.wav", true, ChainsawLoop()},
        {"knife_default.wav", false, KnifeSwish()},
        {"tray_hit.wav", false, TrayHit()},
        {"win.wav", false, Win()},
        {"lose.wav", false, Lose()},
        {"score.wav", false, Score()},
        {"find.wav", false, Find()},
        {"tap.wav", false, Tap()},
    };
}

// A hand saw: one push and one pull stroke a second. Each stroke is a rasp of noise shaped by
// the teeth catching (a fast, uneven amplitude pulse) under a smooth stroke envelope that is
// silent at the turning points, so the loop joins where the blade turns.
Buffer SoundBank::SawLoop() {
    const float length = 1.0f;
    Buffer rasp = NoiseBuffer(length, 11);
    Synth::FilterLoop(rasp, Mode::BAND_PASS, 3200.0f, 1.2f);
    Buffer body = NoiseBuffer(length, 12);
    Synth::FilterLoop(body, Mode::BAND_PASS, 520.0f, 2.5f);
    Buffer out = Synth::Silence(length);
    const int n = static_cast<int>(out.size());
    for (int i = 0; i < n; ++i) {
        float t = Synth::TimeOf(i);
        float phase = std::fmod(t * 2.0f, 1.0f);  // 0..1 within a stroke
        bool push = t < 0.5f;
        float stroke = std::pow(std::sin(kPi * phase), 2.0f);
        // Teeth: about 70 catches a second on the push, a little slower and softer on the pull.
        float teethRate = push ? 72.0f : 58.0f;
        float teeth = 0.55f + 0.45f * std::pow(std::abs(std::sin(kPi * teethRate * phase * 0.5f)), 3.0f);
        float level = push ? 1.0f : 0.75f;
        out[i] = stroke * level * (teeth * rasp[i] + 0.6f * body[i]);
    }
    Synth::Normalize(out, 0.8f);
    return out;
}

// A light-sabre hum: a buzzing 90 Hz tone beating slowly against a second one at 90.5 Hz, with a
// soft hiss. Over 2 s both tones and the shimmer complete whole cycles.
Buffer SoundBank::SaberHum() {
    const float length = 2.0f;
    Buffer hiss = NoiseBuffer(length, 21);
    Synth::FilterLoop(hiss, Mode::BAND_PASS, 1800.0f, 0.8f);
    Buffer out = Synth::Silence(length);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = Synth::TimeOf(static_cast<int>(i));
        float s = 0.0f;
        for (int h = 1; h <= 9; ++h) {
            float amp = 1.0f / static_cast<float>(h * h) * (h % 2 ? 1.0f : 0.6f);
            s += amp * std::sin(kTwoPi * 90.0f * h * t);
            s += 0.7f * amp * std::sin(kTwoPi * 90.5f * h * t + 0.3f * h);
        }
        float shimmer = 0.85f + 0.15f * std::sin(kTwoPi * 1.0f * t);
        out[i] = shimmer * s + 0.05f * hiss[i];
    }
    Synth::Normalize(out, 0.75f);
    return out;
}

// A two-stroke engine at 45 firings a second: each firing a short filtered bang whose tail wraps
// around the loop, over the whine of the chain, lightly saturated.
Buffer SoundBank::ChainsawLoop() {
    const float length = 1.0f;
    const int n = Synth::Samples(length);
    const int firings = 45;
    Buffer out(static_cast<size_t>(n), 0.0f);
    Synth::Noise rnd(31);
    Synth::Noise burst(32);
    const int period = n / firings;
    for (int k = 0; k < firings; ++k) {
        float strength = 0.8f + 0.2f * rnd.Next();
        int start = k * n / firings;
        for (int j = 0; j < period * 2; ++j) {
            float t = Synth::TimeOf(j);
            float env = (1.0f - std::exp(-t / 0.0008f)) * std::exp(-t / 0.006f);
            float tone = std::sin(kTwoPi * 140.0f * t) + 0.5f * std::sin(kTwoPi * 285.0f * t);
            out[static_cast<size_t>((start + j) % n)] += strength * env * (tone + 0.8f * burst.Next());
        }
    }
    Synth::FilterLoop(out, Mode::LOW_PASS, 2200.0f, 0.9f);
    Buffer chain = NoiseBuffer(length, 33);
    Synth::FilterLoop(chain, Mode::BAND_PASS, 4200.0f, 3.0f);
    for (int i = 0; i < n; ++i) {
        float t = Synth::TimeOf(i);
        out[i] += 0.25f * (0.7f + 0.3f * std::sin(kTwoPi * firings * t)) * chain[i];
    }
    Synth::Normalize(out, 1.0f);
    Synth::Saturate(out, 1.8f);
    Synth::Normalize(out, 0.75f);
    return out;
}

// A short swish: noise through a band-pass that sweeps up and back down as the blade passes.
Buffer SoundBank::KnifeSwish() {
    const float length = 0.35f;
    Buffer noise = NoiseBuffer(length, 41);
    Buffer out = Synth::Silence(length);
    Synth::Filter bp(Mode::BAND_PASS, 1.4f);
    for (size_t i = 0; i < out.size(); ++i) {
        float x = static_cast<float>(i) / static_cast<float>(out.size() - 1);  // 0..1
        float cutoff = 900.0f + 2600.0f * std::sin(kPi * std::pow(x, 0.7f));
        float env = std::pow(std::sin(kPi * std::pow(x, 0.6f)), 2.0f);
        out[i] = env * bp.Process(noise[i], cutoff);
    }
    Synth::Normalize(out, 0.7f);
    Synth::FadeIn(out, 0.005f);
    Synth::FadeOut(out, 0.01f);
    return out;
}

// The knife striking the tray: a few damped modes of a board with a falling fundamental and a
// soft click on impact.
Buffer SoundBank::TrayHit() {
    const float length = 0.45f;
    Buffer out = Synth::Silence(length);
    struct Mode2 {
        float hz, level, tau;
    };
    constexpr Mode2 modes[] = {
        {175.0f, 1.0f, 0.12f}, {412.0f, 0.55f, 0.07f}, {868.0f, 0.3f, 0.04f}, {1540.0f, 0.18f, 0.02f}};
    Synth::Noise click(51);
    Synth::Filter lp(Mode::LOW_PASS, 0.7f);
    float phase[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < out.size(); ++i) {
        float t = Synth::TimeOf(static_cast<int>(i));
        float s = 0.0f;
        for (int m = 0; m < 4; ++m) {
            // The board's note sags a little as the hit dies away.
            float hz = modes[m].hz * (1.0f - 0.06f * (1.0f - std::exp(-t / 0.05f)));
            phase[m] += kTwoPi * hz / Synth::kRate;
            s += modes[m].level * std::exp(-t / modes[m].tau) * std::sin(phase[m]);
        }
        s += 0.6f * std::exp(-t / 0.004f) * lp.Process(click.Next(), 3000.0f);
        out[i] = s;
    }
    Synth::Normalize(out, 0.85f);
    Synth::FadeIn(out, 0.001f);
    Synth::FadeOut(out, 0.08f);
    return out;
}

// A rising major arpeggio ending on a held, gently trembling octave.
Buffer SoundBank::Win() {
    const float length = 1.5f;
    Buffer out = Synth::Silence(length);
    const float notes[] = {kC5, kE5, kG5};
    for (int k = 0; k < 3; ++k) Synth::Bell(out, 0.11f * k, notes[k], 0.8f, 0.25f);
    // The top note, with a slow vibrato and its fifth below for warmth.
    for (size_t i = 0; i < out.size(); ++i) {
        float t = Synth::TimeOf(static_cast<int>(i)) - 0.33f;
        if (t < 0.0f) continue;
        float vib = 1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t);
        float env = (1.0f - std::exp(-t / 0.01f)) * std::exp(-t / 0.45f);
        out[i] += env * (std::sin(kTwoPi * kC6 * vib * t) + 0.3f * std::sin(kTwoPi * kG5 * t) +
                         0.15f * std::sin(kTwoPi * 2.0f * kC6 * vib * t));
    }
    Synth::Normalize(out, 0.8f);
    Synth::FadeIn(out, 0.002f);
    Synth::FadeOut(out, 0.3f);
    return out;
}

// Three falling notes in a soft, hollow timbre; the last one sinks and fades. Each note has its
// own smooth envelope and they overlap a little, so the changes are legato without clicks.
Buffer SoundBank::Lose() {
    const float length = 1.3f;
    Buffer out = Synth::Silence(length);
    struct Note {
        float at, hz, to, len, level;
    };
    constexpr Note notes[] = {
        {0.0f, kG4, kG4, 0.31f, 1.0f}, {0.28f, kEb4, kEb4, 0.31f, 0.95f}, {0.56f, kC4, kC4 * 0.9f, 0.74f, 1.0f}};
    for (const Note& n : notes) {
        Buffer note = Synth::Silence(n.len);
        Synth::Filter lp(Mode::LOW_PASS, 0.8f);
        double phase = 0.0;
        for (size_t i = 0; i < note.size(); ++i) {
            float t = Synth::TimeOf(static_cast<int>(i));
            float u = t / n.len;
            float hz = n.hz + (n.to - n.hz) * std::clamp((u - 0.3f) / 0.7f, 0.0f, 1.0f);
            phase += kTwoPi * hz / Synth::kRate;
            // Odd harmonics: a rounded square wave.
            float s = static_cast<float>(std::sin(phase) + std::sin(3 * phase) / 3.0 + std::sin(5 * phase) / 5.0);
            float body = n.len > 0.5f ? std::exp(-t / 0.35f) : 1.0f - 0.4f * u;
            note[i] = n.level * body * lp.Process(s, 1400.0f);
        }
        Synth::FadeIn(note, 0.015f);
        Synth::FadeOut(note, n.len > 0.5f ? 0.25f : 0.04f);
        Synth::Mix(out, note, Synth::Samples(n.at));
    }
    Synth::Normalize(out, 0.7f);
    Synth::FadeOut(out, 0.02f);
    return out;
}

// Two quick bright notes, a fourth apart: a point scored.
Buffer SoundBank::Score() {
    Buffer out = Synth::Silence(0.4f);
    Synth::Bell(out, 0.0f, kA5, 0.7f, 0.08f);
    Synth::Bell(out, 0.07f, kD6 * 1.0f, 0.9f, 0.12f);
    Synth::Normalize(out, 0.75f);
    Synth::FadeIn(out, 0.002f);
    Synth::FadeOut(out, 0.12f);
    return out;
}

// A sparkle: a quick pentatonic run upwards with a thin shimmer on top.
Buffer SoundBank::Find() {
    Buffer out = Synth::Silence(0.7f);
    const float notes[] = {kC6, kD6, kE6, kG6, kA6};
    for (int k = 0; k < 5; ++k) Synth::Bell(out, 0.045f * k, notes[k], 0.5f + 0.1f * k, 0.12f);
    Synth::Noise n(61);
    Synth::Filter hp(Mode::HIGH_PASS, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = Synth::TimeOf(static_cast<int>(i));
        float env = (1.0f - std::exp(-t / 0.05f)) * std::exp(-t / 0.15f);
        out[i] += 0.07f * env * hp.Process(n.Next(), 6000.0f);
    }
    Synth::Normalize(out, 0.75f);
    Synth::FadeIn(out, 0.002f);
    Synth::FadeOut(out, 0.2f);
    return out;
}

// A soft, short pop for buttons: a sine that drops an octave in a few milliseconds.
Buffer SoundBank::Tap() {
    Buffer out = Synth::Silence(0.07f);
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = Synth::TimeOf(static_cast<int>(i));
        float hz = 600.0f + 700.0f * std::exp(-t / 0.006f);
        phase += kTwoPi * hz / Synth::kRate;
        out[i] = std::exp(-t / 0.014f) * std::sin(phase);
    }
    Synth::Normalize(out, 0.6f);
    Synth::FadeIn(out, 0.001f);
    Synth::FadeOut(out, 0.02f);
    return out;
}
