#pragma once
#include "platform/core/Event.h"

#include <cstdint>
#include <vector>

// Where sound goes.
//   DEVICE    the default output device (on a machine without a sound card that is OpenAL's null
//             backend when ALSOFT_DRIVERS=null is set, as the test and headless scripts do)
//   LOOPBACK  an OpenAL loopback device that we render ourselves: either by RenderSamples (tests
//             measure the mix) or, when the default device cannot be opened, once a frame at the
//             pace of the engine's clock, discarding the samples, so sources play out and end as
//             they would on a real device.
enum class AudioOutput { NONE, DEVICE, LOOPBACK };

class AudioDevice {
public:
    // Opens the default device unless a device is open; falls back to a frame-rendered loopback
    // device (logged). False only when neither can be had; sound is then silent.
    static bool Ensure();

    // For headless runs, before anything plays: makes OpenAL use its null backend unless
    // ALSOFT_DRIVERS is already set. OpenAL reads the variable once, at its first call, so a
    // failed open cannot be retried this way; after that first call this does nothing.
    static void PreferNullBackend();

    // Closes any open device and opens a loopback device that either only RenderSamples
    // advances (MANUAL) or that each engine frame renders for its real frame time (FRAME_PACED,
    // what Ensure falls back to).
    enum class Pace { MANUAL, FRAME_PACED };
    static bool OpenLoopback(int sampleRate = 44100, Pace pace = Pace::MANUAL);
    // Renders the next `frames` samples of the mix, mono (a stereo mix is averaged). Empty unless
    // a loopback device opened by OpenLoopback is current.
    static std::vector<float> RenderSamples(int frames);

    // Releases every source and buffer, then the device. Clips keep their samples and sources
    // their settings; both come back on the next device.
    static void Close();

    static AudioOutput Output();
    static int SampleRate();
    // Changes whenever a device is opened; AL names made under another value are gone.
    static std::uint64_t Generation();

    // Engine-internal, raised by Close while the old context is still current: sources delete
    // their AL sources first, then clips their buffers.
    static Event<>& OnReleaseSources();
    static Event<>& OnReleaseBuffers();
};
