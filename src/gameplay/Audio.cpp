/*
 * Plays short sounds through one source. The sound option is checked at each play and also
 * mirrored in the source's volume when settings change; Init starts that listening and Destroy
 * ends it.
 */
#include "gameplay/Audio.h"

#include "content/ControllerModel.h"
#include "gameplay/Controller.h"
#include "platform/audio/AudioSource.h"

namespace {

// Without an app model, sound counts as on.
bool SoundOn() {
    ControllerModel* app = Controller::Model();
    return !app || app->Settings().HasSound();
}

}  // namespace

void Audio::Init() {
    // Applies the stored option at once, as the event only reports later changes.
    OnSettingsChanged();
    if (ControllerModel* app = Controller::Model())
        app->Settings().OnSettingsChanged.Add(this, &Audio::OnSettingsChanged);
}

void Audio::Destroy() {
    if (ControllerModel* app = Controller::Model()) app->Settings().OnSettingsChanged.RemoveAll(this);
}

void Audio::OnSettingsChanged() {
    if (source) source->SetVolume(SoundOn() ? 1.0f : 0.0f);
}

void Audio::Tap() {
    if (SoundOn() && source && tap) source->PlayOneShot(tap);
}

void Audio::PlayOneShot(std::shared_ptr<AudioClip> clip) {
    if (SoundOn() && source && clip) source->PlayOneShot(std::move(clip));
}
