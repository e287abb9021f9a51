/*
 * Keeps a number on screen in step with a resource. Init subscribes and shows the amount, each
 * change shows the new one, and AnimateFrom counts up or down to it. All paths write through Show,
 * and a real change stops a running count so that the two never compete for the text.
 */
#include "ui/ResourceUI.h"

#include "content/Resource.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

void ResourceUI::Init(Resource& bound) {
    // Leaves the old resource first, so its changes no longer reach this counter; binding the same
    // one again does not subscribe twice.
    if (resource) resource->OnChanged.RemoveAll(this);
    resource = &bound;
    resource->OnChanged.Add(this, &ResourceUI::OnResourceChange);
    StopCount();
    Show(resource->Amount());
}

void ResourceUI::Destroy() {
    StopCount();
    if (resource) resource->OnChanged.RemoveAll(this);
    resource = nullptr;
}

void ResourceUI::OnDestroy() {
    Destroy();
}

void ResourceUI::OnResourceChange(Resource& changed) {
    // The count was heading for the old amount, so it gives way to the true one.
    StopCount();
    Show(changed.Amount());
}

void ResourceUI::SetDisplayAmount(int amount) {
    // Leaves the resource and any running count alone, so the next step of a count replaces this
    // number.
    Show(amount);
}

void ResourceUI::AnimateFrom(int amount, float delay, float time) {
    // Written as a negation so that a NaN time is refused as well.
    if (!(time > 0.0f) || !resource) return;
    // Shown now, so the starting amount stands during the delay.
    Show(amount);
    StopCount();
    value = static_cast<float>(amount);
    countTween = Tweens::To<float>([this] { return value; },
                                   [this](float v) {
                                       value = v;
                                       // Rounds to the nearest whole number: 14.6 on the way from
                                       // 10 to 20 shows 15.
                                       Show(static_cast<int>(std::lround(v)));
                                   },
                                   static_cast<float>(resource->Amount()), time)
                     .SetDelay(delay)
                     .SetTarget(this)
                     .OnComplete([this] {
                         // Reads the integer amount again, since a float cannot hold every whole
                         // number above 16,777,216.
                         if (resource) Show(resource->Amount());
                     });
}

void ResourceUI::SetOnTop(bool onTop) {
    if (RectTransform* rt = LayoutRect()) rt->SetOnTop(onTop);
}

void ResourceUI::SetColor(const glm::vec4& tint) {
    color = tint;
    if (text) text->SetColor(tint);
}

RectTransform* ResourceUI::BlinkTarget() const {
    return icon ? icon->Rect() : nullptr;
}

void ResourceUI::Show(int amount) {
    shown = amount;
    if (text) text->SetText(std::to_string(amount));
}

void ResourceUI::StopCount() {
    countTween.Kill();
    countTween = {};
}
