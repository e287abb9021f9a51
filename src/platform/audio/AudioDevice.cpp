/*
 * Owns the process's one OpenAL device and context, either real output or a loopback device that
 * renders into memory. Ensure opens the default device on demand and falls back to a loopback that
 * a per-frame system drives, so sounds still advance without hardware. OpenLoopback replaces
 * whatever is open, and in manual pace the caller pulls the audio with RenderSamples. All
 * functions share one state object, in which an output of NONE means that nothing is open. Closing
 * first tells sources and then clips to release their OpenAL objects.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The longest stretch one frame renders in the frame-paced fallback: a long stall must not
// turn into one huge render.
constexpr float kMaxPumpSeconds = 0.25f;
constexpr int kFallbackSampleRate = 44100;

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    AudioOutput output = AudioOutput::NONE;
    bool manualLoopback = false;
    int channels = 0;
    int sampleRate = 0;
    // Goes up with each context made and is not reset by Close. The first context gets 1, so the 0
    // a new clip starts with matches none.
    std::uint64_t generation = 0;
    // Set ahead of the first OpenAL call, after which choosing a backend through the environment
    // comes too late.
    bool alStarted = false;
    bool failedBefore = false;
    bool pumpRegistered = false;
    // The fraction of a sample frame left over from the last pump.
    double pumpCarry = 0.0;
    std::vector<float> scratch;
    LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    Event<> releaseSources;
    Event<> releaseBuffers;
};

DeviceState& State() {
    // Immortal: clips and sources held in statics are released after ordinary statics are gone.
    static DeviceState* state = new DeviceState();
    return *state;
}

bool LoadLoopbackFunctions() {
    auto& s = State();
    s.alStarted = true;
    if (s.render) return true;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    s.loopbackOpen =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    s.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return s.loopbackOpen && s.formatSupported && s.render;
}

// Expects an open s.device and takes charge of it: on failure the device is closed and both
// pointers are null, so the caller can go on to open another one.
bool MakeContext(const ALCint* attributes) {
    auto& s = State();
    s.context = alcCreateContext(s.device, attributes);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        s.context = nullptr;
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    ++s.generation;
    return true;
}

bool OpenLoopbackDevice(int sampleRate, bool manual) {
    auto& s = State();
    if (!LoadLoopbackFunctions()) {
        Log::Warning("#AudioDevice# OpenAL has no loopback rendering (ALC_SOFT_loopback); no sound");
        return false;
    }
    s.device = s.loopbackOpen(nullptr);
    if (!s.device) {
        Log::Warning("#AudioDevice# Cannot open an OpenAL loopback device; no sound");
        return false;
    }
    sampleRate = std::clamp(sampleRate, 8000, 192000);
    // Mono is preferred, as RenderSamples can then return the mix unchanged; stereo is the
    // fallback.
    s.channels = s.formatSupported(s.device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) ? 1 : 2;
    // Key and value pairs, ended by a single 0.
    ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                           s.channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT,
                           ALC_FORMAT_TYPE_SOFT,
                           ALC_FLOAT_SOFT,
                           ALC_FREQUENCY,
                           sampleRate,
                           0};
    if (!MakeContext(attributes)) {
        Log::Warning("#AudioDevice# Cannot render " + std::to_string(sampleRate) + " Hz float audio; no sound");
        return false;
    }
    s.output = AudioOutput::LOOPBACK;
    s.manualLoopback = manual;
    s.sampleRate = sampleRate;
    s.pumpCarry = 0.0;
    // Registered once and kept through Close and reopening. The system looks at the state each
    // frame and does nothing while no frame-paced loopback is open.
    if (!manual && !s.pumpRegistered) {
        s.pumpRegistered = true;
        // Late in the frame, after every update has issued its sound commands.
        Engine::AddSystem(FrameStage::RENDER, [] {
            auto& st = State();
            if (st.output != AudioOutput::LOOPBACK || st.manualLoopback) return;
            // At 44,100 Hz and 144 frames per second a frame is worth about 306.25 sample frames.
            // 306 are rendered and the quarter is carried over, so the sound keeps pace with time.
            // The cap limits one pump to about 11,025 frames plus the carry.
            st.pumpCarry += std::min(Time::UnscaledDeltaTime(), kMaxPumpSeconds) * st.sampleRate;
            int frames = static_cast<int>(st.pumpCarry);
            st.pumpCarry -= frames;
            if (frames <= 0) return;
            st.scratch.resize(static_cast<size_t>(frames) * st.channels);
            // The rendered samples are thrown away. Rendering is what moves the playing sources
            // forward on a loopback device, so without it they would never reach their end.
            st.render(st.device, st.scratch.data(), frames);
        });
    }
    return true;
}

}  // namespace

bool AudioDevice::Ensure() {
    auto& s = State();
    if (s.output != AudioOutput::NONE) return true;
    if (s.failedBefore) return false;
    s.alStarted = true;
    s.device = alcOpenDevice(nullptr);
    // If the context fails, MakeContext has already closed the device, and the fallback below
    // starts clean.
    if (s.device && MakeContext(nullptr)) {
        s.output = AudioOutput::DEVICE;
        ALCint rate = 0;
        alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &rate);
        s.sampleRate = rate;
        const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
        Log::Info(std::string("#AudioDevice# Playing on '") + (name ? name : "?") + "'");
        return true;
    }
    Log::Warning("#AudioDevice# The default audio device cannot be opened; sound goes to a silent device");
    if (OpenLoopbackDevice(kFallbackSampleRate, false)) return true;
    // Remembered so that later calls return at once instead of trying and logging again.
    // OpenLoopback clears it.
    s.failedBefore = true;
    return false;
}

void AudioDevice::PreferNullBackend() {
    if (State().alStarted) return;
    // The last argument keeps a value that the user has already set.
    setenv("ALSOFT_DRIVERS", "null", 0);
}

bool AudioDevice::OpenLoopback(int sampleRate, Pace pace) {
    // Close comes first because the state holds a single device, and opening over it would lose
    // the old handles.
    Close();
    State().failedBefore = false;
    return OpenLoopbackDevice(sampleRate, pace == Pace::MANUAL);
}

std::vector<float> AudioDevice::RenderSamples(int frames) {
    auto& s = State();
    // A frame-paced loopback is refused, since its audio is already being consumed by the pump.
    if (s.output != AudioOutput::LOOPBACK || !s.manualLoopback || frames <= 0) return {};
    std::vector<float> mix(static_cast<size_t>(frames) * s.channels);
    s.render(s.device, mix.data(), frames);
    if (s.channels == 1) return mix;
    std::vector<float> mono(static_cast<size_t>(frames));
    // Left and right are interleaved and averaged: 0.5 and 0.1 give 0.3.
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (mix[2 * i] + mix[2 * i + 1]);
    return mono;
}

void AudioDevice::Close() {
    auto& s = State();
    if (s.output == AudioOutput::NONE) return;
    // Sources go before buffers because OpenAL refuses to delete a buffer that is still attached
    // to a source. Both events need the context current and the output still set, as clips check
    // it before deleting.
    s.releaseSources.Raise();
    s.releaseBuffers.Raise();
    // A context must not be current when it is destroyed, and a device cannot be closed while it
    // still has a context.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.output = AudioOutput::NONE;
    s.manualLoopback = false;
    s.sampleRate = 0;
    s.channels = 0;
}

AudioOutput AudioDevice::Output() {
    return State().output;
}

int AudioDevice::SampleRate() {
    return State().sampleRate;
}

std::uint64_t AudioDevice::Generation() {
    return State().generation;
}

Event<>& AudioDevice::OnReleaseSources() {
    return State().releaseSources;
}

// Handlers run inside Close, just before the context is destroyed. Whoever adds one must remove it
// before going away, as AudioClip does in its destructor.
Event<>& AudioDevice::OnReleaseBuffers() {
    return State().releaseBuffers;
}
