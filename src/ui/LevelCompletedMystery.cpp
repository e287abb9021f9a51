/*
 * Plays the step after a won level in which a mystery object's points rise and, at the unlock
 * mark, its picture and coin reward appear. Init sets the starting look and already books the
 * reward; Show fades in, OnShowEnd runs the points tween, and the end of that tween starts
 * OnProgressFinished. The player leaves through Hide, which changes the level and then fades out,
 * or through an unlock, which asks the game model for the mystery's own level. Dialog objects are
 * reused, so `use` goes up in Init and Destroy, and code that calls out compares it afterwards to
 * learn whether this showing is still the current one.
 */
#include "ui/LevelCompletedMystery.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "content/MysteryData.h"
#include "gameplay/Audio.h"
#include "gameplay/Controller.h"
#include "gameplay/GameModel.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "services/IMoxaWAnalyticsServices.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"
#include "services/SoundFixerIOS.h"
#include "ui/ButtonBase.h"
#include "ui/DialogButtons.h"
#include "ui/DialogFade.h"
#include "ui/DialogHost.h"
#include "ui/GameUI.h"
#include "ui/GradientEffect.h"
#include "ui/ResourceUI.h"
#include "ui/TextAnim.h"

#include <algorithm>
#include <cmath>

using MoxaW::Services::MoxaWrapper;
using MoxaW::Services::SoundFixerIOS;
using Quillfen::DialogState;
using State = MysteryData::MysteryState;
using Change = GameModel::LevelChangeData;

namespace {

void SetShown(ButtonBase* b, bool shown) {
    if (b) b->GetSceneObject().SetActive(shown);
}

void SetLabel(ButtonBase* b, const std::string& text) {
    if (b && b->Text()) b->Text()->SetText(text);
}

// Null when the host has no game UI, so each caller tests the result before touching the coin
// counter.
ResourceUI* Coins() {
    GameUI* ui = DialogHost::Current().ui;
    return ui ? ui->Coins : nullptr;
}

// Tweens a text's colour. The closures hold a Ref instead of the raw pointer, because the text may
// be destroyed while the tween is still running; the setter then does nothing. Passing the dialog
// as owner lets Destroy end the tween by its target.
TweenHandle TintText(Text* text, const glm::vec4& to, float time, const Object* owner) {
    if (!text) return {};
    Ref<Text> t(text);
    return Tweens::To<glm::vec4>([t] { return t.Get() ? t->Color() : glm::vec4(1.0f); },
                                 [t](glm::vec4 c) {
                                     if (t.Get()) t->SetColor(c);
                                 },
                                 to, time)
        .SetTarget(owner);
}

}  // namespace

// Expects the level's points to be in pointsCollected already: the bar's starting value is found
// by taking them off again. Completion, the mystery's new state and the coin payment are all
// settled here, before anything is animated, so the later steps only display a result that is
// already saved.
LevelCompletedMystery* LevelCompletedMystery::Init(const std::shared_ptr<LevelData>& levelData,
                                                   const std::shared_ptr<MysteryData>& mystery) {
    StopAll();
    // A new number makes an advert answer from an earlier showing fail its comparison in
    // OnUnlockClicked's callback.
    ++use;
    levelChanged = false;
    adPending = false;
    level = levelData;
    const DialogHost& host = DialogHost::Current();
    ControllerModel* app = host.App();
    if (buttons) buttons->Init();
    mysteryData = mystery;
    SetInteractable(false);
    shadeOpacity = 0.0f;
    SetSizeStretched();
    // ChangeLevelOnce compares against this to tell whether the player switched mode while the
    // dialog was up.
    startZenMode = app && app->Settings().ZenMode();

    if (title && title->Text()) title->Text()->SetText("");
    if (mask) mask->SetActive(true);
    if (progressText) {
        progressText->SetEnabled(true);
        glm::vec4 c = progressText->Color();
        progressText->SetColor({c.r, c.g, c.b, 1.0f});
    }
    if (imageReveal) imageReveal->SetEnabled(false);

    int unlockAt = mystery && mystery->Def ? mystery->Def->MysteryUnlock : 0;
    // The test for a positive threshold matters: without a definition unlockAt is 0, and any
    // points total of 0 or more would count as complete.
    isCompleted = mystery && unlockAt > 0 && mystery->pointsCollected >= unlockAt;
    bool adsOn = app && app->Settings().HasAds();
    if (isCompleted) {
        // With adverts on, a finished object stays locked until OnAdWatched reports a reward; with
        // adverts off it is unlocked straight away and OnCutClicked only has to start its level.
        mystery->State = adsOn ? State::LOCKED : State::UNLOCKED;
        if (app) app->DispatchMysteryChange();
    }

    SetLabel(buttonLater, host.Translate("later"));
    SetLabel(buttonNext, host.Translate("lvl_next"));
    SetLabel(buttonCut, host.Translate("cutit"));
    if (buttonCutDisabledText) buttonCutDisabledText->SetText(host.Translate("cutit"));
    SetLabel(buttonCutNow, host.Translate("cutit"));
    if (rewardTitleText) rewardTitleText->SetText(host.Translate("reward"));

    // Handlers are added once and stay until Destroy removes them and clears the flag. A second
    // Init without a Destroy between would otherwise make one click run its handler twice. Next
    // and Later share a handler, as both just leave the dialog.
    if (!wired) {
        wired = true;
        if (buttonNext) buttonNext->OnClicked.Add(this, [this](ButtonBase& b) { OnNextClicked(b); });
        if (buttonLater) buttonLater->OnClicked.Add(this, [this](ButtonBase& b) { OnNextClicked(b); });
        if (buttonCut) buttonCut->OnClicked.Add(this, [this](ButtonBase& b) { OnUnlockClicked(b); });
        if (buttonCutNow) buttonCutNow->OnClicked.Add(this, [this](ButtonBase& b) { OnCutClicked(b); });
    }
    SetShown(buttonCutDisabled, false);

    reward = mystery && mystery->Def ? mystery->Def->RewardUnlock : 0;
    if (rewardText) rewardText->SetText(std::to_string(reward));
    if (rewardHolder) rewardHolder->GetSceneObject().SetActive(false);
    if (completedHolder) completedHolder->SetActive(false);
    if (discoverHolder) discoverHolder->SetActive(!isCompleted);

    std::string pictureName = mystery && mystery->Def ? mystery->Def->MysteryIcon : std::string();
    // The true flag asks for the silhouette; the reveal further down asks for the same name with
    // false.
    std::shared_ptr<Sprite> silhouette = host.Picture(pictureName, true);
    if (imageMask) imageMask->SetSprite(silhouette);
    if (!silhouette) {
        LogWarning("No picture for mystery object \"" + pictureName + "\"");
    } else if (aspect && silhouette->Size().y > 0.0f) {
        // Width over height, so a 200 by 100 picture gives 2. The height test above keeps a zero
        // out of the division.
        aspect->aspectRatio = silhouette->Size().x / silhouette->Size().y;
    }

    // The total before this level. With 60 points collected, 25 of them from this level, the bar
    // starts at 35 and OnShowEnd moves it to 60. The subtraction is done in floats and floored at
    // 0, so a level worth more than the total starts from an empty bar.
    float before = static_cast<float>(mystery ? mystery->pointsCollected : 0) -
                   static_cast<float>(levelData && levelData->Def ? levelData->Def->MysteryPoints : 0);
    SetPoints(std::max(0.0f, before));

    if (isCompleted) {
        if (imageReveal) imageReveal->SetSprite(host.Picture(pictureName, false));
        if (app) {
            // Paid now and not when the coins are seen to move, so that leaving during the
            // animation cannot lose the reward.
            app->ResCoins.AddAmount(reward);
            // The new state is kept even when the reward is 0 and no coin save follows.
            app->Save();
        }
        if (ResourceUI* coins = Coins()) {
            // The counter holds back the reward that has just been added: with 550 coins now owned
            // and a reward of 50 it shows 500, and OnProgressFinished later animates it from
            // there.
            coins->SetDisplayAmount(app ? app->ResCoins.Amount() - reward : 0);
            coins->SetOnTop(true);
            coinTint = TintText(coins->text, glm::vec4(1.0f), 0.3f, this);
        }
    }

    DialogFade::Set(canvasGroup, 0.0f);
    // The subscription is taken off the previous source before a new one is made, so repeated
    // Inits do not stack up calls. The direct call to OnRVReady then sets the buttons for the
    // present state, without waiting for the next event.
    if (readySource) readySource->OnReady.RemoveAll(this);
    readySource = &host.Adverts();
    readySource->OnReady.Add(this, &LevelCompletedMystery::OnRVReady);
    OnRVReady();
    DialogBase::Init();
    return this;
}

void LevelCompletedMystery::SetInteractable(bool value) {
    if (canvasGroup) canvasGroup->SetInteractable(value);
}

// Without a canvas group nothing can block input, so the dialog counts as interactable.
bool LevelCompletedMystery::Interactable() const {
    return !canvasGroup || canvasGroup->interactable;
}

// Called by Init for the starting value and by the points tween for each step, which also reads
// `points` back as its start. The fraction is held between 0 and 1, so points above the threshold
// still read 100%, and a missing threshold gives 0%. For example, 1 of 8 points gives 12.5 and
// shows 12%, while 3 of 8 gives 37.5 and shows 38%.
void LevelCompletedMystery::SetPoints(float value) {
    points = value;
    int unlockAt = mysteryData && mysteryData->Def ? mysteryData->Def->MysteryUnlock : 0;
    float fraction = unlockAt > 0 ? std::clamp(value / static_cast<float>(unlockAt), 0.0f, 1.0f) : 0.0f;
    if (progressBar) {
        if (RectTransform* rt = progressBar->GetSceneObject().GetComponent<RectTransform>()) {
            // Only the lower anchor moves, so the image spans from the fraction up to its upper
            // anchor and gets shorter as the points grow.
            rt->SetAnchors({0.0f, fraction}, rt->AnchorMax());
            rt->SetSizeDelta({0.0f, 0.0f});
        }
    }
    // Halves round to even, as the default rounding mode does.
    if (progressText) progressText->SetText(std::to_string(static_cast<int>(std::nearbyint(fraction * 100.0f))) + "%");
}

// Runs from Init and again whenever the advert service raises OnReady, so the live button and its
// disabled twin swap while the dialog is open; exactly one of them is shown. With adverts off it
// leaves both alone, and OnProgressFinished hides them.
void LevelCompletedMystery::OnRVReady() {
    ControllerModel* app = DialogHost::Current().App();
    if (!app || !app->Settings().HasAds()) return;
    bool ready = DialogHost::Current().Adverts().IsRewardedAdsReady();
    SetShown(buttonCut, ready);
    SetShown(buttonCutDisabled, !ready);
}

void LevelCompletedMystery::Show() {
    OnShowStart();
    alphaFade.Kill();
    alphaFade = DialogFade::Alpha(canvasGroup, this, 1.0f, 0.2f, [this] { OnShowEnd(); });
}

// An unfinished object can be left at once, while the bar is still moving. A finished one keeps
// input off until OnProgressFinished has set up the reveal and the right buttons.
void LevelCompletedMystery::OnShowEnd() {
    DialogBase::OnShowEnd();
    SetInteractable(!isCompleted);
    if (title) title->Init(DialogHost::Current().Translate("mystery_object"), 0.0f, 0.6f);
    if (titleGradient) titleGradient->Refresh();
    float target = static_cast<float>(mysteryData ? mysteryData->pointsCollected : 0);
    // Starts from the value Init put in `points`, waits half a second, then takes one second to
    // reach the collected total. The routine's handle is kept so that StopAll can end it.
    pointsTween = Tweens::To<float>([this] { return points; }, [this](float v) { SetPoints(v); }, target, 1.0f)
                      .SetDelay(0.5f)
                      .SetTarget(this)
                      .OnComplete([this] { progressRoutine = StartRoutine(OnProgressFinished()); });
}

// For an unfinished object this only opens input. For a finished one it plays the sound and
// confetti, waits for the old title to fade, then starts the reward, title and picture animations
// side by side and opens input without waiting for them.
Routine LevelCompletedMystery::OnProgressFinished() {
    if (!isCompleted) {
        SetInteractable(true);
        co_return;
    }
    const DialogHost& host = DialogHost::Current();
    if (::Audio* audio = Controller::Audio(); audio && audioUnlock) audio->PlayOneShot(audioUnlock);
    if (confetti) {
        confetti->GetSceneObject().SetActive(true);
        confetti->Play();
        StopRoutine(confettiRoutine);
        // The previous timer is stopped first, because it would cut the new burst short.
        confettiRoutine = StartRoutine(DoConfettiEnd());
    }
    if (progressText) progressText->SetText(host.Translate("unlocked"));
    if (title && title->Text())
        titleFade = TintText(title->Text(), glm::vec4(glm::vec3(title->Text()->Color()), 0.0f), 0.2f, this);
    // Longer than the title's 0.2 second fade, so the text has vanished before it is replaced
    // below.
    co_await WaitSeconds{0.5f};

    if (completedHolder) completedHolder->SetActive(true);
    ControllerModel* app = host.App();
    // With adverts on, the choice between buttonCut and its disabled twin is left to OnRVReady.
    // With them off, buttonCutNow is the one unlock button that may remain.
    if (app && app->Settings().HasAds()) {
        SetShown(buttonCutNow, false);
    } else {
        SetShown(buttonCutNow, true);
        SetShown(buttonCut, false);
        SetShown(buttonCutDisabled, false);
    }
    if (rewardHolder) {
        rewardHolder->GetSceneObject().SetActive(true);
        Transform& t = rewardHolder->GetTransform();
        t.SetLocalScale(glm::vec3(0.0f));
        // Both tweens drive the same scale and are started together, so the delay keeps them
        // apart: growing takes the first 0.5 seconds, the badge then rests, and shrinking begins
        // at 2 seconds.
        rewardScaleIn = Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::OUT_BACK).SetTarget(this);
        rewardScaleOut = Tweens::Scale(t, 0.0f, 0.5f).SetDelay(2.0f).SetEase(Ease::IN_BACK).SetTarget(this);
    }
    // Must read `reward` before the tween below starts, since that tween counts the field itself
    // down.
    if (ResourceUI* coins = Coins(); coins && app) coins->AnimateFrom(app->ResCoins.Amount() - reward, 1.0f, 1.0f);
    // The field is its own animation state: a reward of 50 runs down to 0 as the coins arrive, and
    // Reward() returns the falling value from then on. Code that needs the full amount has to take
    // it earlier.
    rewardCount = Tweens::To<float>([this] { return static_cast<float>(reward); },
                                    [this](float v) {
                                        reward = static_cast<int>(std::lround(v));
                                        if (rewardText) rewardText->SetText(std::to_string(reward));
                                    },
                                    0.0f, 1.0f)
                      .SetDelay(1.0f)
                      .SetTarget(this)
                      .SetTag(rewardText);

    if (title && title->Text()) {
        // The fade is ended and full opacity put back before the same text shows the object's
        // name; otherwise the name would appear transparent.
        titleFade.Kill();
        glm::vec4 c = title->Text()->Color();
        title->Text()->SetColor({c.r, c.g, c.b, 1.0f});
        title->Init(host.Translate(mysteryData && mysteryData->Def ? mysteryData->Def->Title : std::string()), 1.0f,
                    1.0f);
    }
    if (mysteryData && mysteryData->Def) {
        MoxaWrapper::Analytics().OnMysteryObjectEligible.Raise(mysteryData->Def->SortId, mysteryData->Def->Id);
    }
    if (progressText) {
        progressFade =
            TintText(progressText, glm::vec4(glm::vec3(progressText->Color()), 0.0f), 0.3f, this).OnComplete([this] {
                // Init enables the text again and restores its opacity for the next showing.
                if (progressText) progressText->SetEnabled(false);
            });
    }
    if (imageReveal) {
        imageReveal->SetEnabled(true);
        glm::vec4 c = imageReveal->Color();
        imageReveal->SetColor({c.r, c.g, c.b, 0.0f});
        Ref<Image> img(imageReveal);
        revealFade = Tweens::To<float>([img] { return img.Get() ? img->Color().a : 1.0f; },
                                       [img](float a) {
                                           if (!img.Get()) return;
                                           glm::vec4 col = img->Color();
                                           img->SetColor({col.r, col.g, col.b, a});
                                       },
                                       1.0f, 1.0f)
                         .SetTarget(this)
                         .OnComplete([this] {
                             // The mask goes only once a picture covers its place; when none was
                             // found it stays on.
                             if (mask && imageReveal && imageReveal->GetSprite()) mask->SetActive(false);
                         });
    }
    SetInteractable(true);
}

Routine LevelCompletedMystery::DoConfettiEnd() {
    co_await WaitSeconds{1.5f};
    if (confetti) {
        confetti->Stop(true);
        confetti->GetSceneObject().SetActive(false);
    }
}

void LevelCompletedMystery::OnNextClicked(ButtonBase&) {
    Hide();
}

// Both pieces of state, the pending flag and the sound guard, are set before Show is called, so an
// answer that arrives during that call already finds them in place.
void LevelCompletedMystery::OnUnlockClicked(ButtonBase&) {
    if (adPending || !DialogHost::Current().Adverts().IsRewardedAdsReady()) return;
    SetInteractable(false);
    StopAll();
    adPending = true;
    SoundFixerIOS::SetAdPlaying(true);
    MoxaWrapper::AddBreadCrumb("LevelCompletedMystery:OnUnlockClicked: SoundFixerIOS.SetAdPlaying = TRUE");
    MoxaWrapper::AddBreadCrumb("LevelCompletedMystery:OnUnlockClicked: Before MoxaWrapper.RewardedAds.Show");
    // An answer that comes after this use of the dialog ended only lifts the sound guard.
    Ref<LevelCompletedMystery> self(this);
    // The Ref covers a dialog that was destroyed, and the number covers one that was returned and
    // handed out again, which the Ref alone would not notice.
    std::uint64_t forUse = use;
    DialogHost::Current().Adverts().Show(
        [self, forUse](bool watched) {
            LevelCompletedMystery* d = self.Get();
            if (d && d->use == forUse && d->adPending) {
                d->OnAdWatched(watched);
            } else {
                SoundFixerIOS::SetAdPlaying(false);
                Log::Warning("#LevelCompletedMystery# Advert answer for a dialog that is gone; ignored");
            }
        },
        "mystery");
    MoxaWrapper::AddBreadCrumb("LevelCompletedMystery:OnUnlockClicked: After MoxaWrapper.RewardedAds.Show");
}

// With a reward, the unlock is announced and saved first, so it stands even if SetLevelMystery
// then refuses the level; in that case the dialog stays open and usable. Without a reward the
// dialog leaves through Hide, as if Later had been pressed.
void LevelCompletedMystery::OnAdWatched(bool giveReward) {
    MoxaWrapper::AddBreadCrumb("LevelCompletedMystery:OnAdWatched: Enter");
    adPending = false;
    SoundFixerIOS::SetAdPlaying(false);
    MoxaWrapper::AddBreadCrumb("LevelCompletedMystery:OnAdWatched: SoundFixerIOS.SetAdPlaying = FALSE");
    SetInteractable(true);
    const DialogHost& host = DialogHost::Current();
    if (giveReward && mysteryData && mysteryData->Def) {
        MoxaWrapper::AddBreadCrumb("LevelCompletedMystery:OnAdWatched: Reward: TRUE");
        auto def = mysteryData->Def;
        MoxaWrapper::Analytics().OnMysteryObjectChosen.Raise(def->SortId, def->Id, "unlock");
        mysteryData->State = State::UNLOCKED;
        mysteryData->DispatchChangedEvent();
        if (ControllerModel* app = host.App()) {
            app->DispatchMysteryChange();
            app->Save();
        }
        std::uint64_t forUse = use;
        if (host.model && host.model->SetLevelMystery(def->Id, true, Change::MYSTERY_COMPLETED, true)) {
            levelChanged = true;
            // The level change may already have cleared the stack and given this dialog back.
            if (use == forUse && !IsPooled()) Destroy();
        }
    } else {
        MoxaWrapper::AddBreadCrumb("LevelCompletedMystery:OnAdWatched: Reward: FALSE");
        Hide();
    }
    MoxaWrapper::AddBreadCrumb("LevelCompletedMystery:OnAdWatched: Exit");
}

// The way to unlock without an advert; it does nothing while adverts are on, which leaves
// OnUnlockClicked as the only route then. As there, the save comes before the level change, and
// the dialog is destroyed only if this same showing is still in use afterwards.
void LevelCompletedMystery::OnCutClicked(ButtonBase&) {
    const DialogHost& host = DialogHost::Current();
    ControllerModel* app = host.App();
    if (!app || app->Settings().HasAds() || !mysteryData || !mysteryData->Def) return;
    auto def = mysteryData->Def;
    mysteryData->State = State::UNLOCKED;
    mysteryData->DispatchChangedEvent();
    app->DispatchMysteryChange();
    app->Save();
    std::uint64_t forUse = use;
    if (host.model && host.model->SetLevelMystery(def->Id, true, Change::MYSTERY_COMPLETED, false)) {
        levelChanged = true;
        if (use == forUse && !IsPooled()) Destroy();
    }
}

void LevelCompletedMystery::ChangeLevelOnce() {
    if (levelChanged) return;
    // Set before the calls below, because the level change can reach this dialog again through the
    // dialog stack, and a nested call must then find the work done.
    levelChanged = true;
    const DialogHost& host = DialogHost::Current();
    ControllerModel* app = host.App();
    if (app && app->Settings().ZenMode() != startZenMode) {
        // The mode switched with the bar: the mode change sets the now current level up in the
        // new mode, which is the one level change this dialog makes.
        host.EndGameModeChange();
    } else if (host.model) {
        host.model->ChangeLevel(0, true, Change::NONE);
    }
}

// The level changes first, under the still visible dialog, and the fade follows. The state test
// drops a second press while the dialog is already closing.
void LevelCompletedMystery::Hide() {
    if (State() == DialogState::CLOSING || State() == DialogState::CLOSED) return;
    std::uint64_t forUse = use;
    ChangeLevelOnce();
    // The level change clears the dialog stack, which may have given this dialog back already.
    if (use != forUse || IsPooled() || State() == DialogState::CLOSED) return;
    StopAll();
    OnHideStart();
    SetInteractable(false);
    alphaFade.Kill();
    alphaFade = DialogFade::Alpha(canvasGroup, this, 0.0f, 0.2f);
    if (ResourceUI* coins = Coins()) {
        coinTint.Kill();
        // Brings the counter's text from the white set up in Init back to its own colour during
        // the fade.
        coinTint = TintText(coins->text, coins->Color(), 0.3f, this);
    }
    if (title) {
        // The 0.3 second title growth ends the hide, not the 0.2 second fade, so the dialog is
        // fully transparent by the time OnHideEnd runs.
        titleScale =
            Tweens::Scale(title->GetTransform(), 2.0f, 0.3f).SetEase(Ease::IN_QUAD).SetTarget(this).OnComplete([this] {
                OnHideEnd();
            });
    } else {
        OnHideEnd();
    }
}

// Can run more than once: OnHideEnd calls it on the normal way out and Destroy calls it again. The
// tint is killed before the colour is set, or it would go on overwriting it.
void LevelCompletedMystery::ResetCoins() {
    if (ResourceUI* coins = Coins()) {
        coins->SetOnTop(false);
        coinTint.Kill();
        if (coins->text) coins->text->SetColor(coins->Color());
    }
}

void LevelCompletedMystery::OnHideEnd() {
    ResetCoins();
    DialogBase::OnHideEnd();
}

// Leaves without a fade. When reloadLevel is false the level is left as it is, for a caller that
// makes its own change; when true, a level change already made by this showing is not repeated.
void LevelCompletedMystery::Close(bool reloadLevel) {
    std::uint64_t forUse = use;
    if (reloadLevel) ChangeLevelOnce();
    if (use == forUse && !IsPooled()) Destroy();
}

// Ends the routines only; tweens that are running go on until they finish or are killed.
void LevelCompletedMystery::StopAll() {
    StopRoutine(progressRoutine);
    StopRoutine(confettiRoutine);
}

// Undoes what a showing leaves behind, from whatever point it was cut off, so that the next Init
// starts from a known look. Raising `use` and clearing adPending turns a late advert answer into
// one that only ends the sound guard.
void LevelCompletedMystery::Destroy() {
    if (auto* source = std::exchange(readySource, nullptr)) source->OnReady.RemoveAll(this);
    StopAll();
    ++use;
    adPending = false;
    if (confetti) {
        confetti->Stop(true);
        confetti->GetSceneObject().SetActive(false);
    }
    if (buttons) buttons->Destroy();
    for (TweenHandle* h : {&alphaFade, &pointsTween, &titleScale, &coinTint, &rewardScaleIn, &rewardCount,
                           &rewardScaleOut, &progressFade, &revealFade, &titleFade}) {
        h->Kill();
    }
    if (rewardText) Tweens::Kill(rewardText);
    // Given back by a cleared stack, it never reached OnHideEnd: the counter must not stay above.
    ResetCoins();
    // Drops the pictures, and below the level and mystery data, so an idle dialog does not keep
    // them alive.
    if (imageReveal) imageReveal->SetSprite(std::shared_ptr<Sprite>{});
    if (imageMask) imageMask->SetSprite(std::shared_ptr<Sprite>{});
    mysteryData.reset();
    level.reset();
    for (ButtonBase* b : {buttonNext, buttonLater, buttonCut, buttonCutNow}) {
        if (b) b->OnClicked.RemoveAll(this);
    }
    // Cleared together with the handlers; if it stayed true, the next Init would add none and the
    // buttons would be dead.
    wired = false;
    if (title) {
        title->Destroy();
        // Hide grows the title to twice its size and OnProgressFinished may have faded it, so both
        // scale and opacity are put back.
        title->GetTransform().SetLocalScale(glm::vec3(1.0f));
        if (title->Text()) {
            glm::vec4 c = title->Text()->Color();
            title->Text()->SetColor({c.r, c.g, c.b, 1.0f});
        }
    }
    // Catches by target whatever tween still belongs to this dialog, beyond the handles killed
    // above.
    Tweens::Kill(static_cast<const Object*>(this));
    DialogFade::Set(canvasGroup, 1.0f);
    DialogBase::Destroy();
}
