#pragma once
#include "platform/core/Component.h"

#include <memory>

class AudioClip;
class AudioSource;

// The app-wide player of short sounds (button taps, win and lose, score and find); silent while
// the player's sound option is off.
class Audio : public Component {
public:
    // Scene-set.
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> tap;

    void Init();
    void Destroy();
    void OnSettingsChanged();
    void Tap();
    void PlayOneShot(std::shared_ptr<AudioClip> clip);
};
