#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/DialogBase.h"

#include <glm/vec4.hpp>

class ButtonBase;
class ControllerModel;
class DialogButtons;
class Text;

// The settings dialog: sound and vibration switches, rating, privacy, terms and policy buttons,
// and the embedded button bar. A mode switched with the bar reloads the level when it closes.
class DialogMenu : public Quillfen::DialogBase {
public:
    // Template-set.
    ButtonBase* ButtonExit = nullptr;
    ButtonBase* ButtonAudio = nullptr;
    ButtonBase* ButtonHaptic = nullptr;
    ButtonBase* ButtonPrivacy = nullptr;
    ButtonBase* ButtonRate = nullptr;
    ButtonBase* ButtonTOS = nullptr;
    ButtonBase* ButtonPolicy = nullptr;
    // Opens the language choice; its label names the language shown.
    ButtonBase* ButtonLanguage = nullptr;
    // Cross-promotion; shown only while the remote configuration names apps to promote.
    ButtonBase* ButtonMoreApps = nullptr;
    Text* textThankYou = nullptr;
    DialogButtons* buttons = nullptr;
    // The switches' backs while on and off, so the state reads at a glance and not by the icon only.
    glm::vec4 switchOnColor{1.0f};
    glm::vec4 switchOffColor{1.0f};

    void Init();
    void UpdateButtons();
    void OnSettingsChanged() { UpdateButtons(); }
    // For the shop and the collection: the mode check, then gone at once (no animation).
    void Close();
    void OnExitClicked(ButtonBase& button);
    void OnAudioClicked(ButtonBase& button);
    void OnHapticClicked(ButtonBase& button);
    void OnRateClicked(ButtonBase& button);
    void OnLanguageClicked(ButtonBase& button);
    void OnLanguageChanged() override;

    void Show() override;
    void Hide() override;
    void Destroy() override;

    bool StartZenMode() const { return startZenMode; }

private:
    void ShowLabels();
    // Ends the game for a mode change when the mode differs from the one the dialog opened with;
    // true when that gave this dialog back.
    bool ApplyModeChange();
    static void ShowSwitch(ButtonBase* button, bool on, const glm::vec4& onColor, const glm::vec4& offColor);

    bool startZenMode = false;
    bool bound = false;
    ControllerModel* boundApp = nullptr;
    TweenHandle alphaFade;
    TweenHandle hapticShake;
};
