/*
 * Turns sound files or ready-made samples into 16-bit mono or stereo clips and uploads them to
 * OpenAL when first needed. Bad input ends in an empty clip instead of an error, so callers get a
 * usable object either way. The samples stay in memory after the upload, which lets a clip make a
 * new buffer after the audio device was closed and reopened. The device's generation number tells
 * whether a buffer id still belongs to the current context.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>

namespace {

constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 192000;
// A damaged header can claim any length; reading stops here (10 minutes at 48 kHz stereo).
constexpr sf_count_t kMaxFrames = 48000LL * 600;
constexpr sf_count_t kChunkFrames = 8192;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::string name = path.stem().string();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &info);
    if (!file) {
        Log::Warning("#AudioClip# Cannot load '" + path.string() + "': " + sf_strerror(nullptr) +
                     "; the clip is silent");
        // The silent clip has rate 0 but one channel, because Samples() divides by the channel
        // count; Length() checks the rate itself.
        return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, 0, 1));
    }
    if (info.channels < 1 || info.samplerate < kMinFrequency || info.samplerate > kMaxFrequency) {
        Log::Warning("#AudioClip# '" + path.string() + "' has " + std::to_string(info.channels) + " channels at " +
                     std::to_string(info.samplerate) + " Hz, which is not playable; the clip is silent");
        sf_close(file);
        return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, 0, 1));
    }
    // Read in chunks: the header's frame count is not trusted.
    std::vector<short> raw;
    std::vector<short> chunk(static_cast<size_t>(kChunkFrames * info.channels));
    sf_count_t total = 0;
    // The limit is tested before each read, so the last chunk may pass it slightly: 28,800,000
    // frames are reached after 3516 chunks, which is 28,803,072 frames.
    while (total < kMaxFrames) {
        // Counts frames, not single samples, hence the factor of info.channels below. A short read
        // at the end of the file adds just what was got.
        sf_count_t got = sf_readf_short(file, chunk.data(), kChunkFrames);
        if (got <= 0) break;
        raw.insert(raw.end(), chunk.begin(), chunk.begin() + got * info.channels);
        total += got;
    }
    sf_close(file);
    if (raw.empty()) {
        Log::Warning("#AudioClip# '" + path.string() + "' holds no samples; the clip is silent");
        return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, 0, 1));
    }
    int channels = info.channels;
    std::vector<std::int16_t> samples;
    if (channels <= 2) {
        samples.assign(raw.begin(), raw.end());
    } else {
        samples.resize(raw.size() / static_cast<size_t>(channels));
        for (size_t f = 0; f < samples.size(); ++f) {
            // Summed as int because several 16-bit values can exceed the 16-bit range. The average
            // always fits again: 100, -50, 25 and -80 give -5 / 4, truncated to -1.
            int sum = 0;
            for (int c = 0; c < channels; ++c) sum += raw[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            samples[f] = static_cast<std::int16_t>(sum / channels);
        }
        channels = 1;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), info.samplerate, channels));
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& relativePath) {
    return Load(Paths::AssetsFolder() / relativePath);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int frequency,
                                                  int channels) {
    // The channel count is checked first, which keeps the modulo from dividing by zero. The modulo
    // rejects a half frame, such as 3 samples in stereo.
    if (channels < 1 || channels > 2 || frequency < kMinFrequency || frequency > kMaxFrequency ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Warning("#AudioClip# '" + name + "': " + std::to_string(channels) + " channels at " +
                     std::to_string(frequency) + " Hz with " + std::to_string(samples.size()) +
                     " samples is not playable; the clip is silent");
        return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, 0, 1));
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), frequency, channels));
}

AudioClip::AudioClip(std::string clipName, std::vector<std::int16_t> pcm, int sampleRate, int channelCount)
    : name(std::move(clipName)), samples(std::move(pcm)), frequency(sampleRate), channels(channelCount) {
    // Lets the device make this clip drop its buffer before the context goes. The handler holds
    // this pointer, so the clip must stay at one address until the destructor removes it.
    AudioDevice::OnReleaseBuffers().Add(this, [this] { Release(); });
}

AudioClip::~AudioClip() {
    AudioDevice::OnReleaseBuffers().RemoveAll(this);
    Release();
}

int AudioClip::Samples() const {
    // 88,200 stereo samples are 44,100 frames, which at 44,100 Hz makes a Length() of one second.
    return static_cast<int>(samples.size() / static_cast<size_t>(channels));
}

float AudioClip::Length() const {
    return frequency > 0 ? static_cast<float>(Samples()) / static_cast<float>(frequency) : 0.0f;
}

unsigned AudioClip::Buffer() {
    if (samples.empty() || !AudioDevice::Ensure()) return 0;
    if (buffer != 0 && bufferGeneration == AudioDevice::Generation()) return buffer;
    // An id from an earlier context is forgotten, not deleted: the same number may now belong to
    // another clip's buffer.
    buffer = 0;
    // Clears any older error, so that the check below reports on alGenBuffers alone.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("#AudioClip# No OpenAL buffer for '" + name + "'; it plays silent");
        return 0;
    }
    alBufferData(id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), frequency);
    if (alGetError() != AL_NO_ERROR) {
        // The member is still 0 here, so nothing else would free this id. A later call tries the
        // upload again.
        alDeleteBuffers(1, &id);
        Log::Warning("#AudioClip# OpenAL refused the samples of '" + name + "'; it plays silent");
        return 0;
    }
    buffer = id;
    bufferGeneration = AudioDevice::Generation();
    return buffer;
}

void AudioClip::Release() {
    // Deletes only while the context that made the buffer is open. While the device is closing,
    // Output() is still set, so the delete goes through; after that the id is merely dropped.
    if (buffer != 0 && bufferGeneration == AudioDevice::Generation() && AudioDevice::Output() != AudioOutput::NONE) {
        ALuint id = buffer;
        alDeleteBuffers(1, &id);
    }
    buffer = 0;
}
