#pragma once
#include <cstdint>
#include <vector>

// Small building blocks for the generated sounds: oscillators, a seeded noise source, a state
// variable filter and envelopes. Buffers are mono float samples at Synth::kRate.
//
// Loops stay seamless by construction: every periodic part completes whole cycles in the loop,
// and filters run over a loop twice (FilterLoop), so their state at the start equals their state
// at the end and the wrap is as smooth as any other sample step.
class Synth {
public:
    static constexpr int kRate = 22050;
    using Buffer = std::vector<float>;

    static Buffer Silence(float seconds);
    static int Samples(float seconds);
    static float TimeOf(int sample) { return static_cast<float>(sample) / kRate; }

    // White noise in [-1, 1]; the same seed gives the same sound on every machine.
    class Noise {
    public:
        explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
        float Next();

    private:
        std::uint32_t state;
    };

    // Topology-preserving state variable filter: stable for any cutoff, so it may sweep per sample.
    class Filter {
    public:
        enum class Mode { LOW_PASS, BAND_PASS, HIGH_PASS };
        Filter(Mode filterMode, float resonanceQ) : mode(filterMode), q(resonanceQ) {}
        float Process(float in, float cutoffHz);

    private:
        Mode mode;
        float q;
        float ic1 = 0.0f, ic2 = 0.0f;
    };

    // Filters `buffer` in place at a fixed cutoff as one period of an endless loop.
    static void FilterLoop(Buffer& buffer, Filter::Mode mode, float cutoffHz, float q);

    // Raised-cosine fades: no clicks at the ends of one-shots.
    static void FadeIn(Buffer& buffer, float seconds);
    static void FadeOut(Buffer& buffer, float seconds);
    // exp(-t / tau) from `start` on, silence before.
    static float Decay(float t, float start, float tau) { return t < start ? 0.0f : ExpDecay(t - start, tau); }
    static float ExpDecay(float t, float tau);

    // Adds `source` into `target` from sample `at` (clipped to the target's length).
    static void Mix(Buffer& target, const Buffer& source, int at, float gain = 1.0f);
    // Removes any DC offset, then scales so the loudest sample is `peak`.
    static void Normalize(Buffer& buffer, float peak);
    // tanh saturation, for engine grit.
    static void Saturate(Buffer& buffer, float drive);

    // A bell-like note: a few partials with their own decays, struck at `at` seconds.
    static void Bell(Buffer& buffer, float at, float hz, float gain, float decay);
};
