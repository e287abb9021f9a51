/*
 * Draws one mystery record as a pooled card and redraws it when the record or the advert's
 * readiness changes. Init binds the button, the record and the advert service, then both kinds of
 * change lead to OnDataUpdated, which picks the one holder that fits the state. The isUnlocked
 * flag remembers whether ownership was already shown, so the confetti marks only a change seen by
 * this card. Destroy undoes the bindings and the visual state before the card returns to its pool.
 */
#include "ui/DialogMysteryItem.h"

#include "content/LevelDef.h"
#include "content/MysteryData.h"
#include "gameplay/Audio.h"
#include "gameplay/Controller.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"
#include "services/IMoxaWRewardedAdsService.h"

#include <algorithm>
#include <cmath>

namespace {

void SetActive(SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

// Without a sprite the image is switched off as well, so an empty frame is not drawn.
void ShowPicture(Image* image, const std::shared_ptr<Sprite>& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
}

}  // namespace

std::string DialogMysteryItem::PercentText(float f) {
    // Clamped before scaling, so 1.7 gives "100%". lround takes halves away from zero: 0.125
    // becomes 12.5 and then "13%". A share of 0.996 already reads "100%" although points are still
    // missing.
    return std::to_string(static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 100.0f))) + "%";
}

DialogMysteryItem* DialogMysteryItem::Init(const std::shared_ptr<MysteryData>& record, const CollectionParts& p) {
    // Must run before parts and data are replaced, because it removes the listeners through the
    // old values.
    Unbind();
    parts = p;
    data = record;
    std::string unlock = parts.Translate("unlock");
    if (textUnlock) textUnlock->SetText(unlock);
    if (textUnlockDisabled) textUnlockDisabled->SetText(unlock);
    if (textCut) textCut->SetText(parts.Translate("cutit"));
    using State = MysteryData::MysteryState;
    // Set before the first OnDataUpdated, so a card that opens on an object already owned does not
    // celebrate it.
    isUnlocked = data && (data->State == State::UNLOCKED || data->State == State::COMPLETED);
    if (button) button->OnClick.Add(this, [this] { OnClicked(); });
    if (data) data->OnUpdated.Add(this, [this] { OnDataUpdated(); });
    OnDataUpdated();
    parts.Adverts().OnReady.Add(this, [this] { OnRVReady(); });
    return this;
}

void DialogMysteryItem::Unbind() {
    if (button) button->OnClick.RemoveAll(this);
    if (data) data->OnUpdated.RemoveAll(this);
    parts.Adverts().OnReady.RemoveAll(this);
}

void DialogMysteryItem::OnRVReady() {
    OnDataUpdated();
}

void DialogMysteryItem::OnDataUpdated() {
    // All holders go off first and one comes back on below. A card with no record or no Def
    // therefore shows none of them.
    SetActive(holderLocked, false);
    SetActive(holderUnlocked, false);
    SetActive(holderProgress, false);
    if (!data || !data->Def) return;
    using State = MysteryData::MysteryState;
    const LevelDef& def = *data->Def;
    switch (data->State) {
    case State::HIDDEN:
        SetActive(holderLocked, true);
        return;
    case State::DISCOVER:
        SetActive(holderProgress, true);
        ShowProgress();
        return;
    case State::LOCKED:
    case State::UNLOCKED:
    case State::COMPLETED:
        break;
    }
    SetActive(holderUnlocked, true);
    image = parts.Picture(def.MysteryIcon, false);
    ShowPicture(icon, image);
    SetActive(buttonUnlock, false);
    SetActive(buttonUnlockDisabled, false);
    bool owned = data->State != State::LOCKED;
    // Exactly one of the two unlock buttons is on while the object is locked; OnRVReady comes back
    // here to swap them.
    if (!owned) SetActive(parts.Adverts().IsRewardedAdsReady() ? buttonUnlock : buttonUnlockDisabled, true);
    SetActive(buttonCut, owned);
    // Passes only on the first redraw that finds the object owned; setting the flag below closes
    // this way until the next Init.
    if (!owned || isUnlocked) return;
    // Unlocked while the card is up: celebrated once.
    isUnlocked = true;
    if (audioUnlock) {
        if (auto* audio = Controller::Audio()) audio->PlayOneShot(audioUnlock);
    }
    if (confetti) {
        StopConfetti();
        confetti->GetSceneObject().SetActive(true);
        if (auto* system = confetti->System()) system->Play();
        confettiEnd = StartRoutine(DoConfettiEnd());
    }
}

void DialogMysteryItem::ShowProgress() {
    const LevelDef& def = *data->Def;
    image = parts.Picture(def.MysteryIcon, false);
    silhouette = parts.Picture(def.MysteryIcon, true);
    float need = static_cast<float>(def.MysteryUnlock);
    // A record that needs no points counts as fully earned, which also avoids dividing by zero. 30
    // points out of 120 give 0.25.
    fraction = need > 0.0f ? std::clamp(static_cast<float>(data->pointsCollected) / need, 0.0f, 1.0f) : 1.0f;
    if (progressBar) {
        // The bar covers the part from the fraction up to the top: at 0.25 it spans the upper 75%
        // of the frame.
        progressBar->SetAnchorMin({0.0f, fraction});
        progressBar->SetAnchorMax({1.0f, 1.0f});
        progressBar->SetSizeDelta({0.0f, 0.0f});
        progressBar->SetAnchoredPosition({0.0f, 0.0f});
        progressBar->GetSceneObject().SetActive(fraction < 1.0f);
    }
    // The silhouette keeps the whole frame while the bar above clips it to the part not earned.
    if (mask) {
        if (RectTransform* rt = mask->Rect(); rt && fraction < 1.0f) {
            // Anchors are relative to the bar, so the bottom one goes below zero to reach the foot
            // of the frame. At 0.25 it is -0.25 / 0.75 = -0.333, and a third of the bar's 75% is
            // the missing 25%. At 1 the divisor would be zero, hence the test above.
            rt->SetAnchors({0.0f, -fraction / (1.0f - fraction)}, {1.0f, 1.0f});
            rt->SetSizeDelta({0.0f, 0.0f});
            rt->SetAnchoredPosition({0.0f, 0.0f});
        }
        ShowPicture(mask, silhouette);
    }
    ShowPicture(progressPicture, image);
    if (aspect && image && image->sizePixels.y > 0.0f) aspect->aspectRatio = image->sizePixels.x / image->sizePixels.y;
    if (textProgress) textProgress->SetText(PercentText(fraction));
}

Routine DialogMysteryItem::DoConfettiEnd() {
    co_await WaitSeconds{CONFETTI_TIME};
    StopConfetti();
}

void DialogMysteryItem::StopConfetti() {
    if (!confetti) return;
    if (auto* system = confetti->System()) system->Stop(true);
    confetti->GetSceneObject().SetActive(false);
}

bool DialogMysteryItem::OwnedShown() const {
    // Also true for a locked object, since LOCKED, UNLOCKED and COMPLETED share this holder.
    // Hidden and half-earned cards do not react to a press.
    return holderUnlocked && holderUnlocked->ActiveSelf();
}

void DialogMysteryItem::OnPress() {
    if (!OwnedShown() || !unlockedImageHolder) return;
    frameScale.Kill();
    frameScale = Tweens::Scale(unlockedImageHolder->GetTransform(), 0.95f, 0.2f).SetTarget(this);
}

void DialogMysteryItem::OnRelease() {
    if (!OwnedShown() || !unlockedImageHolder) return;
    // Ends the press tween first, so that two tweens do not pull at the same scale after a quick
    // tap.
    frameScale.Kill();
    frameScale = Tweens::Scale(unlockedImageHolder->GetTransform(), 1.0f, 0.15f).SetTarget(this);
}

void DialogMysteryItem::OnPointerDown(PointerEventData&) {
    OnPress();
}
void DialogMysteryItem::OnPointerUp(PointerEventData&) {
    OnRelease();
}

void DialogMysteryItem::OnClicked() {
    OnClick.Raise(*this);
}

void DialogMysteryItem::Destroy() {
    frameScale.Kill();
    if (unlockedImageHolder) unlockedImageHolder->GetTransform().SetLocalScale(glm::vec3(1.0f));
    // Stopped so that the wait cannot end later on a card already given back or in use for another
    // object.
    StopRoutine(confettiEnd);
    StopConfetti();
    // Needs data, so it comes before the reset below.
    Unbind();
    OnClick.RemoveAll();
    ShowPicture(icon, nullptr);
    ShowPicture(mask, nullptr);
    ShowPicture(progressPicture, nullptr);
    image.reset();
    silhouette.reset();
    data.reset();
    PoolableUI::Destroy();
}
