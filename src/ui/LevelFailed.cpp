/*
 * Shows a lost level and turns the player's choice into one call of the callback given to Init.
 * Show fades in after the requested delay, OnShowEnd starts the tap guard, and then OnClick
 * answers with a retry or OnNextClicked plays an advert whose reward answers with a skip; both
 * paths end in Hide. `adPending` shuts out other input while the advert runs, and `use` ties its
 * answer to the showing that asked for it.
 */
#include "ui/LevelFailed.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/GameModel.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"
#include "services/SoundFixerIOS.h"
#include "ui/ButtonBase.h"
#include "ui/DialogFade.h"
#include "ui/DialogHost.h"
#include "ui/TextAnim.h"

using MoxaW::Services::MoxaWrapper;
using Quillfen::DialogState;

// Prepares a showing, which may follow an earlier one on the same object. Without a level or its
// definition, default colours are used. The callback is kept until Answer runs it or Destroy drops
// it.
LevelFailed* LevelFailed::Init(const std::shared_ptr<LevelData>& level, float delay, LoseCause cause,
                               std::function<void(bool)> cb) {
    StopAll();
    ++use;
    adPending = false;
    showDelay = delay;
    if (canvasGroup) canvasGroup->SetInteractable(false);
    callback = std::move(cb);
    shadeOpacity = 0.0f;
    SetSizeStretched();
    LevelDef::LevelColors colors = level && level->Def ? level->Def->Colors : LevelDef::LevelColors{};
    const DialogHost& host = DialogHost::Current();
    if (shade) shade->SetColor({colors.ColorTop.r, colors.ColorTop.g, colors.ColorTop.b, 0.7f});
    if (buttonNext) {
        if (buttonNext->Text()) {
            buttonNext->Text()->SetText(host.Translate("lvl_skip"));
            buttonNext->Text()->SetColor(colors.ColorUIFill);
        }
        if (buttonNext->Back()) buttonNext->Back()->SetColor(colors.ColorUIBorder);
        if (buttonNext->Icon()) buttonNext->Icon()->SetColor(colors.ColorUIFill);
        int fails = host.model ? host.model->LevelFailedCount : 0;
        // Both conditions are checked here, once per showing: enough fails, and an advert ready at
        // this moment. An advert that becomes ready later does not bring the button up.
        bool show =
            fails >= ControllerModel::SHOW_RETRY_AFTER_FAILS && DialogHost::Current().Adverts().IsRewardedAdsReady();
        buttonNext->GetSceneObject().SetActive(show);
        // The flag keeps a repeated Init from adding a second handler, which would run
        // OnNextClicked twice for one click.
        if (show && !skipWired) {
            buttonNext->OnClicked.Add(this, [this](ButtonBase& b) { OnNextClicked(b); });
            skipWired = true;
        }
    }
    if (restartIconBack) restartIconBack->SetColor(colors.ColorUIBorder);
    if (restartIcon) restartIcon->SetColor(colors.ColorUIBorder);
    if (description) {
        description->GetTransform().SetLocalScale(glm::vec3(1.0f));
        description->Init(host.Translate("lvl_failed"), 0.3f, 1.0f, colors.ColorUIText);
    }
    if (reason) {
        // A cause without a key hides the line altogether, and no empty key is sent to the
        // translator.
        std::string key = TranslationKey(cause);
        reason->SetText(key.empty() ? std::string() : host.Translate(key));
        reason->SetColor(colors.ColorUIText);
        reason->GetSceneObject().SetActive(!key.empty());
    }
    DialogFade::Set(canvasGroup, 0.0f);
    DialogBase::Init();
    return this;
}

void LevelFailed::Show() {
    OnShowStart();
    alphaFade.Kill();
    alphaFade = DialogFade::Alpha(
        canvasGroup, this, 1.0f, 0.3f, [this] { OnShowEnd(); }, showDelay);
}

// Keeps input off after the fade and hands over to the guard routine. A guard that is still
// running is stopped first, as it would open input too early.
void LevelFailed::OnShowEnd() {
    DialogBase::OnShowEnd();
    if (canvasGroup) canvasGroup->SetInteractable(false);
    StopRoutine(doClose);
    doClose = StartRoutine(DoClose());
}

// Closes nothing: it waits out the guard time and then lets taps through, so a tap meant for the
// game does not dismiss the dialog unseen. Input stays off if an advert is pending.
Routine LevelFailed::DoClose() {
    co_await WaitSeconds{TAP_GUARD};
    if (canvasGroup && !adPending) canvasGroup->SetInteractable(true);
}

bool LevelFailed::Interactable() const {
    return !canvasGroup || canvasGroup->interactable;
}

bool LevelFailed::SkipShown() const {
    return buttonNext && buttonNext->GetSceneObject().ActiveSelf();
}

// A tap counts only when the dialog is fully open, the guard has passed and no advert is pending.
// The retry is answered before the fade-out starts.
void LevelFailed::OnClick() {
    if (State() != DialogState::OPEN || !Interactable() || adPending) return;
    StopAll();
    Answer(false);
    Hide();
}

bool LevelFailed::OnBackPress() {
    // Taken even while taps are ignored, so the back key never reaches the app (which quits).
    OnClick();
    return true;
}

void LevelFailed::OnNextClicked(ButtonBase&) {
    if (adPending || State() != DialogState::OPEN) return;
    if (canvasGroup) canvasGroup->SetInteractable(false);
    StopAll();
    // Nothing shows the button again before the next Init, so each showing offers one advert at
    // most, even if it is not watched to the end.
    if (buttonNext) buttonNext->GetSceneObject().SetActive(false);
    // Set before Show is called, so an answer that comes back during the call is accepted by the
    // callback.
    adPending = true;
    MoxaW::Services::SoundFixerIOS::SetAdPlaying(true);
    MoxaWrapper::AddBreadCrumb("LevelFailed:OnNextClicked: SoundFixerIOS.SetAdPlaying = TRUE");
    MoxaWrapper::AddBreadCrumb("LevelFailed:OnNextClicked: Before MoxaWrapper.RewardedAds.Show");
    // The answer may come late, after this dialog was cleared away or reused: it then only ends
    // the advert's sound guard.
    Ref<LevelFailed> self(this);
    std::uint64_t forUse = use;
    DialogHost::Current().Adverts().Show(
        [self, forUse](bool reward) {
            LevelFailed* d = self.Get();
            if (d && d->use == forUse && d->adPending) {
                d->OnAdWatched(reward);
            } else {
                MoxaW::Services::SoundFixerIOS::SetAdPlaying(false);
                Log::Warning("#LevelFailed# Advert answer for a dialog that is gone; ignored");
            }
        },
        "multiplier");
    MoxaWrapper::AddBreadCrumb("LevelFailed:OnNextClicked: After MoxaWrapper.RewardedAds.Show");
}

// Without a reward nothing is answered: the dialog stays open, input is on again, and a tap can
// still retry.
void LevelFailed::OnAdWatched(bool giveReward) {
    MoxaWrapper::AddBreadCrumb("LevelFailed:OnAdWatched: Enter");
    adPending = false;
    MoxaW::Services::SoundFixerIOS::SetAdPlaying(false);
    MoxaWrapper::AddBreadCrumb("LevelFailed:OnAdWatched:  SoundFixerIOS.SetAdPlaying = FALSE");
    if (canvasGroup) canvasGroup->SetInteractable(true);
    if (giveReward) {
        MoxaWrapper::AddBreadCrumb("LevelFailed:OnAdWatched: Reward: TRUE");
        // Starting again from 0 means the skip button stays away until the player has failed
        // SHOW_RETRY_AFTER_FAILS times more.
        if (GameModel* m = DialogHost::Current().model) m->LevelFailedCount = 0;
        Answer(true);
        Hide();
    } else {
        MoxaWrapper::AddBreadCrumb("LevelFailed:OnAdWatched: Reward: FALSE");
        Log::Info("LevelFailed.OnAdWatched -> Do NOT give reward");
    }
    MoxaWrapper::AddBreadCrumb("LevelFailed:OnAdWatched: Exit");
}

// The member is emptied before the call, so a callback that leads back here, or a second answer,
// finds nothing to run.
void LevelFailed::Answer(bool skip) {
    if (auto cb = std::exchange(callback, nullptr)) cb(skip);
}

void LevelFailed::Hide() {
    if (State() == DialogState::CLOSING || State() == DialogState::CLOSED) return;
    OnHideStart();
    if (canvasGroup) canvasGroup->SetInteractable(false);
    alphaFade.Kill();
    alphaFade = DialogFade::Alpha(canvasGroup, this, 0.0f, 0.2f);
    if (!description) {
        OnHideEnd();
        return;
    }
    descriptionScale = Tweens::Scale(description->GetTransform(), 2.0f, 0.3f)
                           .SetEase(Ease::IN_QUAD)
                           .SetTarget(this)
                           .OnComplete([this] { OnHideEnd(); });
}

void LevelFailed::StopAll() {
    StopRoutine(doClose);
}

// Drops an unanswered callback without running it, so a dialog cleared from outside neither
// retries nor skips.
void LevelFailed::Destroy() {
    StopAll();
    callback = nullptr;
    // A pending advert's answer comes to a dialog that is gone: it only ends the sound guard.
    adPending = false;
    ++use;
    if (buttonNext) {
        buttonNext->OnClicked.RemoveAll(this);
        // Reset along with the handler, so the next Init that shows the button wires it again.
        skipWired = false;
        buttonNext->GetSceneObject().SetActive(false);
    }
    alphaFade.Kill();
    descriptionScale.Kill();
    if (description) {
        description->Destroy();
        // Hide leaves the text at up to twice its size; the next showing needs it at normal scale.
        description->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    DialogFade::Set(canvasGroup, 1.0f);
    DialogBase::Destroy();
}
