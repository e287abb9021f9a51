/*
 * Relays taps and presses of a toolkit button and animates and restyles it. While enabled it
 * subscribes to the button's OnClick; a tap plays the feedback shared by all buttons and then
 * raises OnClicked. Touch-down and release drive one scale tween, and SetOverride swaps up to
 * three pictures.
 */
#include "ui/ButtonBase.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

std::function<void()>& TapFeedback() {
    // A function-local static is built on first use, so feedback can be set regardless of static
    // initialization order.
    static std::function<void()> feedback;
    return feedback;
}

}  // namespace

void ButtonBase::SetTapFeedback(std::function<void()> feedback) {
    TapFeedback() = std::move(feedback);
}

glm::vec4 ButtonBase::TextColor() const {
    return text ? text->Color() : glm::vec4(1.0f);
}

void ButtonBase::SetTextColor(const glm::vec4& color) {
    if (text) text->SetColor(color);
}

void ButtonBase::OnEnable() {
    // Remembers which button was subscribed to, so that disabling unsubscribes from that one even
    // if `button` has been reassigned, and skips it if it is gone.
    listening = button;
    if (button) button->OnClick.Add(this, &ButtonBase::OnClick);
}

void ButtonBase::OnDisable() {
    if (::Button* b = listening.Get()) b->OnClick.Remove(this, &ButtonBase::OnClick);
    listening.Reset();
}

void ButtonBase::OnDestroy() {
    pressTween.Kill();
    if (::Button* b = listening.Get()) b->OnClick.Remove(this, &ButtonBase::OnClick);
    listening.Reset();
    OnClicked.RemoveAll();
}

void ButtonBase::OnClick() {
    if (auto& feedback = TapFeedback()) feedback();
    OnClicked.Raise(*this);
}

void ButtonBase::ScaleTo(float scale) {
    if (!ScaleOnPress) return;
    // A release can come before the shrink ends; without this, two tweens would drive the same
    // scale.
    pressTween.Kill();
    // Real time: a press answers in dialogs that pause the game.
    pressTween = Tweens::Scale(ScaleOnPress->GetTransform(), scale, scaleTime).SetRealTime().SetTarget(this);
}

void ButtonBase::OnPointerDown(PointerEventData& eventData) {
    ScaleTo(scaleFactor);
    _OnPointerDown.Raise(eventData);
}

void ButtonBase::OnPointerUp(PointerEventData& eventData) {
    ScaleTo(1.0f);
    _OnPointerUp.Raise(eventData);
}

void ButtonBase::ApplyLook(Image* image, const std::shared_ptr<Sprite>& alternative, Look& look) {
    if (!image || !alternative) return;
    // The flag makes repeated calls harmless: a second SetOverride(true) would otherwise save the
    // alternative as the image's own picture.
    if (_override && !look.showingAlternative) {
        look.own = image->GetSprite();
        image->SetSprite(alternative);
        look.showingAlternative = true;
    } else if (!_override && look.showingAlternative) {
        image->SetSprite(look.own);
        look.own.reset();
        look.showingAlternative = false;
    }
}

void ButtonBase::SetOverride(bool value) {
    _override = value;
    ApplyLook(icon, iconOverride, iconLook);
    ApplyLook(back, backOverride, backLook);
    ApplyLook(iconCurrency, iconCurrencyOverride, iconCurrencyLook);
}
