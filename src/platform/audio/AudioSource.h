#pragma once
#include "platform/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;

// What a source started, for tests and scene checks ("the win sound played").
struct AudioPlayRecord {
    double time = 0.0;  // real time of the engine's clock
    long frame = 0;
    std::string clip;
    std::string object;
    bool oneShot = false;
    float volume = 0.0f;
};

// Plays clips, non-spatial (every source sounds at full level wherever it is). The main voice
// plays the assigned clip; PlayOneShot layers extra voices over it that share the source's
// volume, pitch and mute. Disabling the component stops it, like unplugging it.
class AudioSource : public Component {
public:
    // One-shots beyond this many at once replace the oldest.
    static constexpr int kMaxOneShotVoices = 8;

    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    // Stops the main voice when it changes the clip.
    void SetClip(std::shared_ptr<AudioClip> value);
    float Volume() const { return volume; }
    // Clamped to 0..1.
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    // Playback speed: 2 is an octave up and twice as fast. Clamped to 0.01..10.
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    // Silences the source without stopping it.
    bool Mute() const { return mute; }
    void SetMute(bool value);
    // Play when the component is enabled.
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }

    // Restarts the clip from its start; silent (and not playing) without a clip or with an empty one.
    void Play();
    // Stops the main voice and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // The main voice is playing (not paused, not finished).
    bool IsPlaying() const;
    // Seconds into the main voice's clip.
    float PlaybackTime() const;

    // Plays `clip` once over whatever plays, at Volume() * volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<AudioPlayRecord>& PlayHistory();
    static void ClearPlayHistory();

private:
    struct Voice {
        unsigned id = 0;
        std::shared_ptr<AudioClip> clip;
        float scale = 1.0f;
    };

    bool EnsureSource();
    unsigned NewSource();
    void ApplyGain();
    void ReleaseSources();
    void Record(const AudioClip& clip, bool oneShot, float level);

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    bool listening = false;
    unsigned source = 0;
    std::uint64_t sourceGeneration = 0;
    std::vector<Voice> voices;  // oldest first
};
