/*
 * Fills a shop card from a knife's record and keeps it in step with that record, the coins and the
 * current knife. Init drops the old subscriptions, makes new ones and then calls the same two
 * handlers the events use, so first display and later updates share one path. OnDataUpdated
 * redraws the card's state from scratch, while OnBladeChange only moves the "selected" tag. Taps
 * are passed on through OnClick; the card itself never spends or selects. Destroy undoes all of
 * this before the card returns to the pool.
 */
#include "ui/DialogBladeItem.h"

#include "content/BladeData.h"
#include "content/ControllerModel.h"
#include "content/Resource.h"
#include "gameplay/Audio.h"
#include "gameplay/Controller.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"

namespace {

void SetActive(SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

DialogBladeItem* DialogBladeItem::Init(const std::shared_ptr<BladeData>& record, const CollectionParts& p) {
    // Must come before the two assignments below: it unsubscribes through the old parts and
    // record, which would otherwise keep calling this card.
    Unbind();
    parts = p;
    data = record;
    // Remembered before the first redraw, so a knife that was already owned is not celebrated as a
    // new purchase.
    isUnlocked = data && data->State == BladeData::BladeState::UNLOCKED;
    if (selectedText) selectedText->SetText(parts.Translate("selected"));
    if (buyText) buyText->SetText(parts.Translate("buy"));
    if (button) button->OnClick.Add(this, [this] { OnClicked(); });
    if (parts.app) {
        parts.app->ResCoins.OnChanged.Add(this, [this](Resource& r) { OnCoinsChanged(r); });
        parts.app->OnBladeChange.Add(this, [this] { OnBladeChange(); });
    }
    if (data) data->OnUpdated.Add(this, [this] { OnDataUpdated(); });
    std::string price = data && data->Def ? std::to_string(data->Def->Price) : "";
    if (textPrice) textPrice->SetText(price);
    if (textPriceDisabled) textPriceDisabled->SetText(price);
    // The tag starts out hidden whatever the last use left, so the OnBladeChange call below sees a
    // change for the current knife and drops the tag in.
    tagShown = false;
    tagMove.Kill();
    tagSize.Kill();
    if (selected) {
        selected->SetAnchoredPosition(TagHiddenPosition());
        selected->SetSizeDelta({-TAG_INSET, 0.0f});
        selected->GetSceneObject().SetActive(false);
    }
    OnDataUpdated();
    OnBladeChange();
    return this;
}

void DialogBladeItem::Unbind() {
    if (button) button->OnClick.RemoveAll(this);
    if (parts.app) {
        parts.app->ResCoins.OnChanged.RemoveAll(this);
        parts.app->OnBladeChange.RemoveAll(this);
    }
    if (data) data->OnUpdated.RemoveAll(this);
}

void DialogBladeItem::OnDataUpdated() {
    // Everything goes off first and each state turns on just its own parts; a card without a
    // record stays with all four off.
    SetActive(holderHidden, false);
    SetActive(holderUnlocked, false);
    SetActive(buttonBuy, false);
    SetActive(buttonBuyDisabled, false);
    if (!data || !data->Def) return;
    using State = BladeData::BladeState;
    if (data->State == State::HIDDEN) {
        SetActive(holderHidden, true);
        return;
    }
    SetActive(holderUnlocked, true);
    bool locked = data->State == State::LOCKED;
    // A knife for sale shows as itself, in colour; its faint backing and price say it is not owned.
    image = parts.Picture(data->Def->Model, false);
    if (icon) {
        icon->SetSprite(image);
        icon->SetEnabled(image != nullptr);
    }
    if (locked) {
        backFade.Kill();
        SetBackAlpha(LOCKED_BACK_ALPHA);
        int coins = parts.app ? parts.app->ResCoins.Amount() : 0;
        // Having exactly the price is enough: at a price of 100, 100 coins show the buy button and
        // 99 the disabled one.
        bool affordable = coins >= data->Def->Price;
        SetActive(affordable ? buttonBuy : buttonBuyDisabled, true);
        return;
    }
    if (isUnlocked) {
        // A coin change can redraw the card during the fade after a purchase; setting the alpha
        // then would cut the fade short.
        if (!backFade.IsActive()) SetBackAlpha(1.0f);
        return;
    }
    // Bought while the card is up: celebrated once.
    isUnlocked = true;
    if (audioUnlock) {
        if (auto* audio = Controller::Audio()) audio->PlayOneShot(audioUnlock);
    }
    if (confetti) {
        StopConfetti();
        confetti->GetSceneObject().SetActive(true);
        if (auto* system = confetti->System()) system->Play();
        // The handle doubles as the answer of ConfettiPlaying and lets Destroy cancel the wait.
        confettiEnd = StartRoutine(DoConfettiEnd());
    }
    backFade.Kill();
    if (iconBack) {
        Image* back = iconBack;
        // Starts from the present alpha, normally the locked 0.4, and reaches 1 in 0.3 s.
        backFade = Tweens::To<float>([back] { return back->Color().a; },
                                     [back](float a) {
                                         glm::vec4 c = back->Color();
                                         c.a = a;
                                         back->SetColor(c);
                                     },
                                     1.0f, 0.3f)
                       .SetTarget(this);
    }
}

void DialogBladeItem::SetBackAlpha(float alpha) {
    if (!iconBack) return;
    glm::vec4 c = iconBack->Color();
    c.a = alpha;
    iconBack->SetColor(c);
}

Routine DialogBladeItem::DoConfettiEnd() {
    co_await WaitSeconds{CONFETTI_TIME};
    StopConfetti();
}

void DialogBladeItem::StopConfetti() {
    if (!confetti) return;
    if (auto* system = confetti->System()) system->Stop(true);
    confetti->GetSceneObject().SetActive(false);
}

bool DialogBladeItem::TagShown() const {
    return tagShown;
}

glm::vec2 DialogBladeItem::TagHiddenPosition() const {
    // One tag height above the resting place: with the default height of 84 that is 10 + 84 = 94.
    return {0.0f, TAG_BOTTOM + tagHeight};
}

void DialogBladeItem::OnBladeChange() {
    // Compares record pointers, so it relies on the app's current knife being the same shared
    // object as the card's. It must be owned too.
    bool current =
        data && parts.app && data->State == BladeData::BladeState::UNLOCKED && parts.app->CurrentBlade() == data;
    // Events that change nothing for this card end here, so a tag at rest or on its way is not
    // restarted.
    if (!selected || current == tagShown) return;
    tagShown = current;
    tagMove.Kill();
    tagSize.Kill();
    RectTransform* tag = selected;
    auto getPos = [tag] { return tag->AnchoredPosition(); };
    auto setPos = [tag](glm::vec2 v) { tag->SetAnchoredPosition(v); };
    auto getSize = [tag] { return tag->SizeDelta(); };
    auto setSize = [tag](glm::vec2 v) { tag->SetSizeDelta(v); };
    // It drops from under the picture into the buy button's place and grows to the button's
    // height, never wider than the card.
    const glm::vec2 hiddenPos = TagHiddenPosition(), hiddenSize{-TAG_INSET, 0.0f};
    if (current) {
        tag->GetSceneObject().SetActive(true);
        // Falls from 94 to 10 with the default height while the size tween grows it from 0 to 84
        // over the same 0.2 s.
        tagMove = Tweens::To<glm::vec2>(getPos, setPos, {0.0f, TAG_BOTTOM}, 0.2f)
                      .From(hiddenPos)
                      .SetEase(Ease::OUT_BACK)
                      .SetTarget(this);
        tagSize = Tweens::To<glm::vec2>(getSize, setSize, {-TAG_INSET, tagHeight}, 0.2f)
                      .From(hiddenSize)
                      .SetEase(Ease::OUT_BACK)
                      .SetTarget(this);
    } else {
        // No From here: a tag caught halfway through its drop turns back from where it is. It is
        // switched off only once it has shrunk.
        tagMove = Tweens::To<glm::vec2>(getPos, setPos, hiddenPos, 0.2f).SetTarget(this);
        tagSize = Tweens::To<glm::vec2>(getSize, setSize, hiddenSize, 0.2f).SetTarget(this).OnComplete([tag] {
            tag->GetSceneObject().SetActive(false);
        });
    }
}

void DialogBladeItem::OnCoinsChanged(Resource&) {
    // A new balance can change which of the two buy buttons applies, so the whole state is drawn
    // again.
    OnDataUpdated();
}

void DialogBladeItem::ScaleFrame(float scale, float time) {
    // A quick tap releases before the 0.2 s shrink is over; the old tween is stopped so that the
    // two do not pull at the same scale.
    frameScale.Kill();
    if (imageHolder) frameScale = Tweens::Scale(imageHolder->GetTransform(), scale, time).SetTarget(this);
}

void DialogBladeItem::OnPress() {
    if (data) ScaleFrame(0.95f, 0.2f);
}

void DialogBladeItem::OnRelease() {
    if (data) ScaleFrame(1.0f, 0.15f);
}

void DialogBladeItem::OnPointerDown(PointerEventData&) {
    OnPress();
}
void DialogBladeItem::OnPointerUp(PointerEventData&) {
    OnRelease();
}

void DialogBladeItem::OnClicked() {
    // The shop's handler, added after Init, decides between buying and selecting.
    OnClick.Raise(*this);
}

void DialogBladeItem::Destroy() {
    backFade.Kill();
    tagMove.Kill();
    tagSize.Kill();
    // Stopping the routine also cancels its clean-up, so the confetti is stopped by hand right
    // after.
    StopRoutine(confettiEnd);
    StopConfetti();
    frameScale.Kill();
    // A card given back while pressed would otherwise come out of the pool with its frame still
    // shrunk.
    if (imageHolder) imageHolder->GetTransform().SetLocalScale(glm::vec3(1.0f));
    // Has to run while data is still set, or the record would keep its subscription to this card.
    Unbind();
    // The shop adds a handler each time it spawns a card; one left behind would make a reused card
    // report a tap twice.
    OnClick.RemoveAll();
    // The icon and the member each hold the picture, so both let go of it while the card waits in
    // the pool.
    if (icon) icon->SetSprite(std::shared_ptr<Sprite>());
    image.reset();
    data.reset();
    PoolableUI::Destroy();
}
