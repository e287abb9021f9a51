/*
 * Plays one main clip and a small pool of overlapping one-shots through OpenAL sources that are
 * created on first use. Play and PlayOneShot go through EnsureSource, which opens a device if
 * needed and applies the stored loop, pitch and gain, so settings made without a device still
 * count. An AL name is used only while sourceGeneration equals the device's generation, and the
 * one-shot voices share that check. Both calls also record what they start in a process-wide
 * history.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;
constexpr size_t kMaxHistory = 1024;

std::vector<AudioPlayRecord>& History() {
    static auto* history = new std::vector<AudioPlayRecord>();
    return *history;
}

ALint State(unsigned id) {
    ALint state = AL_INITIAL;
    if (id != 0) alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

AudioSource::~AudioSource() {
    // The release handler captures this as a raw pointer, so it must be removed before the object
    // goes.
    if (listening) AudioDevice::OnReleaseSources().RemoveAll(this);
    ReleaseSources();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    if (value == clip) return;
    if (source != 0 && sourceGeneration == AudioDevice::Generation()) {
        // OpenAL refuses to delete a buffer that is still attached to a source, so the voice is
        // stopped and detached before the old clip is let go.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
    // std::clamp passes NaN through, so non-finite input is caught first; infinity therefore gives
    // 0, not 1.
    volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    ApplyGain();
}

void AudioSource::SetPitch(float value) {
    pitch = std::isfinite(value) ? std::clamp(value, kMinPitch, kMaxPitch) : 1.0f;
    if (source == 0 || sourceGeneration != AudioDevice::Generation()) return;
    alSourcef(source, AL_PITCH, pitch);
    for (auto& v : voices) alSourcef(v.id, AL_PITCH, pitch);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    if (source != 0 && sourceGeneration == AudioDevice::Generation())
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyGain();
}

void AudioSource::Play() {
    if (!EnsureSource()) return;
    // OpenAL rejects a buffer change on a playing or paused source, so the stop comes first.
    // Detaching before the clip check leaves the voice silent when there is no clip or no buffer.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    if (!clip) return;
    unsigned buffer = clip->Buffer();
    if (buffer == 0) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
    Record(*clip, false, mute ? 0.0f : volume);
}

void AudioSource::Stop() {
    if (source == 0 || sourceGeneration != AudioDevice::Generation()) return;
    alSourceStop(source);
    for (auto& v : voices) {
        alSourceStop(v.id);
        alSourcei(v.id, AL_BUFFER, 0);
        v.clip.reset();
    }
}

void AudioSource::Pause() {
    if (IsPlaying()) alSourcePause(source);
}

void AudioSource::UnPause() {
    // alSourcePlay on a stopped source would start the clip over, so only a paused one is resumed.
    if (source != 0 && sourceGeneration == AudioDevice::Generation() && State(source) == AL_PAUSED)
        alSourcePlay(source);
}

bool AudioSource::IsPlaying() const {
    return source != 0 && sourceGeneration == AudioDevice::Generation() && State(source) == AL_PLAYING;
}

float AudioSource::PlaybackTime() const {
    if (source == 0 || sourceGeneration != AudioDevice::Generation()) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot || !EnsureSource()) return;
    unsigned buffer = shot->Buffer();
    if (buffer == 0) return;
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;

    // A voice that is not playing is reused first; with eight busy, the front one, the oldest
    // start, is cut off. The chosen voice is taken out here and pushed to the back below, which
    // keeps the list oldest first.
    auto idle = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return State(v.id) != AL_PLAYING; });
    Voice voice;
    if (idle != voices.end()) {
        voice = std::move(*idle);
        voices.erase(idle);
    } else if (static_cast<int>(voices.size()) >= kMaxOneShotVoices) {
        voice = std::move(voices.front());
        voices.erase(voices.begin());
    } else {
        voice.id = NewSource();
        if (voice.id == 0) return;
    }
    alSourceStop(voice.id);
    voice.clip = std::move(shot);
    voice.scale = scale;
    alSourcei(voice.id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice.id, AL_LOOPING, AL_FALSE);
    alSourcef(voice.id, AL_PITCH, pitch);
    alSourcef(voice.id, AL_GAIN, mute ? 0.0f : std::min(1.0f, volume * scale));
    alSourcePlay(voice.id);
    Record(*voice.clip, true, mute ? 0.0f : volume * scale);
    voices.push_back(std::move(voice));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

const std::vector<AudioPlayRecord>& AudioSource::PlayHistory() {
    return History();
}

void AudioSource::ClearPlayHistory() {
    History().clear();
}

bool AudioSource::EnsureSource() {
    if (source != 0 && sourceGeneration == AudioDevice::Generation()) return true;
    source = 0;
    voices.clear();  // names of an older device are gone with it
    if (!AudioDevice::Ensure()) return false;
    if (!listening) {
        listening = true;
        AudioDevice::OnReleaseSources().Add(this, [this] { ReleaseSources(); });
    }
    source = NewSource();
    if (source == 0) return false;
    // Read after Ensure, which may have opened a device and so changed the generation.
    sourceGeneration = AudioDevice::Generation();
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, pitch);
    alSourcef(source, AL_GAIN, mute ? 0.0f : volume);
    return true;
}

unsigned AudioSource::NewSource() {
    // The AL error flag stays set until read, so an older error is cleared here or it would be
    // taken for a failure of alGenSources.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        Log::Warning("#AudioSource# No OpenAL source left for '" + GetSceneObject().Name() + "'; it stays silent");
        return 0;
    }
    // Non-spatial: at the listener, so neither distance nor panning changes the level.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    return id;
}

void AudioSource::ApplyGain() {
    if (source == 0 || sourceGeneration != AudioDevice::Generation()) return;
    alSourcef(source, AL_GAIN, mute ? 0.0f : volume);
    // Each one-shot keeps its own scale so that a later volume change still applies to it: scale 3
    // at volume 0.5 gives 1.5, capped to 1; at volume 0.2 it gives 0.6.
    for (auto& v : voices) alSourcef(v.id, AL_GAIN, mute ? 0.0f : std::min(1.0f, volume * v.scale));
}

void AudioSource::ReleaseSources() {
    // Names are deleted only under the generation that made them; on a newer device the same
    // numbers could belong to other sources. Clip and settings stay, so EnsureSource can build a
    // new source, but playback does not resume by itself.
    if (source != 0 && sourceGeneration == AudioDevice::Generation() && AudioDevice::Output() != AudioOutput::NONE) {
        std::vector<ALuint> ids{source};
        for (auto& v : voices) ids.push_back(v.id);
        for (ALuint id : ids) alSourceStop(id);
        alDeleteSources(static_cast<ALsizei>(ids.size()), ids.data());
    }
    source = 0;
    voices.clear();
}

void AudioSource::Record(const AudioClip& played, bool oneShot, float level) {
    auto& h = History();
    if (h.size() >= kMaxHistory) h.erase(h.begin());
    h.push_back({Time::RealTime(), Time::FrameCount(), played.Name(), GetSceneObject().Name(), oneShot, level});
}
