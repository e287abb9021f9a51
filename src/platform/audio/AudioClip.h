#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Sound samples (16-bit, mono or stereo) and their OpenAL buffer. Loading never fails outright:
// a missing, unreadable or unsupported file logs one warning and gives an empty clip, which
// plays as silence. Sources share clips; a clip lives while any source or one-shot uses it.
class AudioClip {
public:
    // Any format libsndfile reads (WAV above all); more than two channels are mixed down to mono.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    // A file under the built-in assets folder, e.g. "sounds/tap.wav".
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& relativePath);
    // Interleaved samples; an empty clip (logged) for a rate or channel count out of range.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples, int frequency,
                                                  int channels = 1);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name; }
    bool IsEmpty() const { return samples.empty(); }
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    // Sample frames (one sample per channel each).
    int Samples() const;
    float Length() const;
    const std::vector<std::int16_t>& Data() const { return samples; }

    // Engine-internal: the buffer on the current device, uploaded on first use; 0 when the clip
    // is empty or there is no device.
    unsigned Buffer();

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels);
    void Release();

    std::string name;
    std::vector<std::int16_t> samples;
    int frequency = 0;
    int channels = 1;
    unsigned buffer = 0;
    std::uint64_t bufferGeneration = 0;
};
