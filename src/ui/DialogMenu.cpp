/*
 * Runs the settings dialog with its sound and haptic switches, its links and the embedded button
 * bar. Init remembers the model and the mode in force at opening; a switch click writes the
 * setting, and the settings event redraws the switches. On the way out, Hide and Close compare the
 * mode with the remembered one and end the game for a mode change if it differs. Destroy removes
 * the handlers and tweens and brings the opacity back.
 */
#include "ui/DialogMenu.h"

#include "content/ControllerModel.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/IMoxaWMoreAppsService.h"
#include "services/IMoxaWRateUsService.h"
#include "services/MoxaWrapper.h"
#include "ui/ButtonBase.h"
#include "ui/DialogButtons.h"
#include "ui/DialogFade.h"
#include "ui/DialogHost.h"
#include "ui/DialogLanguage.h"
#include "ui/DialogView.h"
#include "ui/GameUI.h"
#include "ui/ResourceUI.h"

using MoxaW::Services::MoxaWrapper;
using Quillfen::DialogState;

namespace {

void SetLabel(ButtonBase* button, const std::string& text) {
    if (button && button->Text()) button->Text()->SetText(text);
}

}  // namespace

void DialogMenu::Init() {
    const DialogHost& host = DialogHost::Current();
    if (host.ui && host.ui->Coins) host.ui->Coins->SetOnTop(false);
    shadeOpacity = 0.0f;
    alphaFade.Kill();
    DialogFade::Set(canvasGroup, 0.0f);
    SetSizeStretched();
    // Set before ShowLabels and UpdateButtons, which read this pointer and not the host; without
    // it the language button would get no label and the switches no state.
    boundApp = host.App();
    ShowLabels();
    // Taken before the bar is set up, since the bar's mode button can flip this setting. Without a
    // model it is false.
    startZenMode = boundApp && boundApp->Settings().ZenMode();
    if (buttons) buttons->Init();
    if (!bound) {
        bound = true;
        if (ButtonExit) ButtonExit->OnClicked.Add(this, [this](ButtonBase& b) { OnExitClicked(b); });
        if (ButtonAudio) ButtonAudio->OnClicked.Add(this, [this](ButtonBase& b) { OnAudioClicked(b); });
        if (ButtonHaptic) ButtonHaptic->OnClicked.Add(this, [this](ButtonBase& b) { OnHapticClicked(b); });
        if (ButtonRate) ButtonRate->OnClicked.Add(this, [this](ButtonBase& b) { OnRateClicked(b); });
        if (ButtonLanguage) ButtonLanguage->OnClicked.Add(this, [this](ButtonBase& b) { OnLanguageClicked(b); });
    }
    // Which of the privacy button and the terms and policy links show, and what they open, is
    // the template's PrivacySettingsManager's; they share a row.
    if (ButtonMoreApps) ButtonMoreApps->GetSceneObject().SetActive(MoxaWrapper::MoreApps().HasAppsToShow());
    UpdateButtons();
    if (boundApp) boundApp->Settings().OnSettingsChanged.Add(this, &DialogMenu::OnSettingsChanged);
    DialogBase::Init();
}

void DialogMenu::ShowLabels() {
    const DialogHost& host = DialogHost::Current();
    SetLabel(ButtonRate, host.Translate("rate_us"));
    SetLabel(ButtonPolicy, host.Translate("policy"));
    SetLabel(ButtonTOS, host.Translate("tos"));
    SetLabel(ButtonPrivacy, host.Translate("privacy_settings"));
    if (textThankYou) textThankYou->SetText(host.Translate("thank_you"));
    if (ButtonLanguage && boundApp) {
        const Translations& t = boundApp->Translations();
        SetLabel(ButtonLanguage, t.Get("language_current", t.Get("language_" + t.CurrentLanguage())));
    }
}

void DialogMenu::OnLanguageChanged() {
    ShowLabels();
    // The bar is not a dialog itself, so the language change is passed on to it here.
    if (buttons) buttons->ShowLabels();
}

void DialogMenu::OnLanguageClicked(ButtonBase&) {
    if (Quillfen::DialogView* view = DialogHost::Current().dialogView)
        view->AddDialog<DialogLanguage>([](DialogLanguage& d) { d.Init(); });
}

void DialogMenu::ShowSwitch(ButtonBase* button, bool on, const glm::vec4& onColor, const glm::vec4& offColor) {
    if (!button) return;
    button->SetOverride(on);
    if (button->Back()) button->Back()->SetColor(on ? onColor : offColor);
}

void DialogMenu::UpdateButtons() {
    if (!boundApp) return;
    ShowSwitch(ButtonAudio, boundApp->Settings().HasSound(), switchOnColor, switchOffColor);
    ShowSwitch(ButtonHaptic, boundApp->Settings().HasHaptic(), switchOnColor, switchOffColor);
}

void DialogMenu::OnAudioClicked(ButtonBase&) {
    if (boundApp) boundApp->Settings().SetHasSound(!boundApp->Settings().HasSound());
}

void DialogMenu::OnHapticClicked(ButtonBase&) {
    if (!boundApp) return;
    bool on = !boundApp->Settings().HasHaptic();
    boundApp->Settings().SetHasHaptic(on);
    // The shake plays only when haptics have just been switched on; switching them off leaves the
    // icon still.
    if (on && ButtonHaptic) {
        Transform& t = ButtonHaptic->Icon() ? ButtonHaptic->Icon()->GetTransform() : ButtonHaptic->GetTransform();
        // Passing true finishes a running shake before the next one starts, so a quick second
        // shake does not begin from an icon caught off its place.
        hapticShake.Kill(true);
        hapticShake = Tweens::ShakePosition(t, 1.5f, glm::vec3(5.0f), 20, 90.0f, false, true).SetTarget(this);
    }
}

void DialogMenu::OnRateClicked(ButtonBase&) {
    Log::Info("Clicked on Rate Us");
    MoxaWrapper::RateUs().Show();
}

void DialogMenu::OnExitClicked(ButtonBase&) {
    Hide();
}

void DialogMenu::Show() {
    OnShowStart();
    alphaFade.Kill();
    alphaFade = DialogFade::Alpha(canvasGroup, this, 1.0f, 0.2f, [this] { OnShowEnd(); });
}

// True means that ending the game has already taken this dialog down, and the caller must leave it
// alone. False means that the mode is unchanged or the dialog is still up, and the caller closes
// it in the usual way.
bool DialogMenu::ApplyModeChange() {
    if (!boundApp || boundApp->Settings().ZenMode() == startZenMode) return false;
    // Ending the game clears the dialog stack at once, which gives this dialog back.
    DialogHost::Current().EndGameModeChange();
    // Read after the call, because the dialog's state can change while the game is being ended.
    return IsPooled() || State() == DialogState::CLOSED;
}

void DialogMenu::Hide() {
    if (State() == DialogState::CLOSING || State() == DialogState::CLOSED) return;
    OnHideStart();
    if (ApplyModeChange()) return;
    alphaFade.Kill();
    // The fade waits 0.2 s and lasts 0.2 s, so OnHideEnd comes about 0.4 s after Hide; without a
    // canvas group it comes at once.
    alphaFade = DialogFade::Alpha(
        canvasGroup, this, 0.0f, 0.2f, [this] { OnHideEnd(); }, 0.2f);
}

// The way out without a fade; a changed mode takes effect here too. The pool test keeps a dialog
// that was already given back from being destroyed again.
void DialogMenu::Close() {
    if (ApplyModeChange()) return;
    if (!IsPooled()) Destroy();
}

void DialogMenu::Destroy() {
    alphaFade.Kill();
    hapticShake.Kill(true);
    if (buttons) buttons->Destroy();
    // The pointer is cleared before the handler is removed, so from here on ApplyModeChange
    // returns false and the switch handlers do nothing.
    if (ControllerModel* app = std::exchange(boundApp, nullptr)) app->Settings().OnSettingsChanged.RemoveAll(this);
    for (ButtonBase* b : {ButtonExit, ButtonAudio, ButtonHaptic, ButtonRate, ButtonPrivacy, ButtonLanguage}) {
        if (b) b->OnClicked.RemoveAll(this);
    }
    // Cleared together with the handlers, so the next Init adds them again.
    bound = false;
    DialogFade::Set(canvasGroup, 1.0f);
    DialogBase::Destroy();
}
