/*
 * Shows a value within a range as text and as a bar stretched by its right anchor. SetProgress
 * jumps and DoProgress animates, but both go through SetProgressShown, which redraws and raises
 * OnChanged, so listeners hear every step of a tween. `value` holds the target at once; `progress`
 * holds what is on show.
 */
#include "ui/ProgressBase.h"

#include "content/Translations.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

std::string Number(float v) {
    float r = std::round(v);
    return r == static_cast<float>(static_cast<long long>(r)) ? std::to_string(static_cast<long long>(r))
                                                              : std::to_string(v);
}

}  // namespace

float ProgressBase::Fraction() const {
    // Equal bounds would divide by zero. Otherwise 30 in a range of 20 to 60 gives 10 / 40 = 0.25.
    if (valueMax == valueMin) return 0.0f;
    return std::clamp((progress - valueMin) / (valueMax - valueMin), 0.0f, 1.0f);
}

void ProgressBase::SetProgressShown(float shown) {
    progress = shown;
    if (text) {
        auto formatted =
            Translations::Format(textFormat, {Number(std::round(shown)), Number(valueMin), Number(valueMax)});
        // When formatting gives no result, the raw format string is shown instead.
        text->SetText(formatted ? *formatted : textFormat);
    }
    if (bar) {
        glm::vec2 max = bar->AnchorMax();
        bar->SetAnchorMax({Fraction(), max.y});
    }
    OnChanged.Raise(*this);
}

void ProgressBase::SetProgress(float target, float minValue, float maxValue) {
    valueMin = minValue;
    valueMax = maxValue;
    value = target;
    // Stopped before drawing, or a running DoProgress would overwrite the new value at its next
    // step.
    Tweens::Kill(this);
    SetProgressShown(target);
}

TweenHandle ProgressBase::DoProgress(float target, float time, Ease ease) {
    (void)time;
    value = target;
    Tweens::Kill(this);
    // Starts from the shown progress, so a new target during an animation causes no jump.
    return Tweens::To<float>([this] { return progress; }, [this](float v) { SetProgressShown(v); }, target,
                             ANIMATION_TIME)
        .SetEase(ease)
        .SetTarget(this);
}

TweenHandle ProgressBase::DoProgress(float target, float minValue, float maxValue, float time, Ease ease) {
    // Nothing is redrawn here: the new range shows from the tween's first step.
    valueMin = minValue;
    valueMax = maxValue;
    return DoProgress(target, time, ease);
}

void ProgressBase::SetRange(float minPercent, float maxPercent) {
    if (!range) return;
    if (minPercent == maxPercent) {
        range->GetSceneObject().SetActive(false);
        return;
    }
    range->GetSceneObject().SetActive(true);
    range->SetAnchors({std::clamp(minPercent, 0.0f, 1.0f), range->AnchorMin().y},
                      {std::clamp(maxPercent, 0.0f, 1.0f), range->AnchorMax().y});
    // With no extra width the marker fills exactly the span between its anchors: 0.25 and 0.5
    // cover a quarter of the parent.
    range->SetSizeDelta({0.0f, range->SizeDelta().y});
}

void ProgressBase::Destroy() {
    // The tween's callbacks use this object, so they must stop with it.
    Tweens::Kill(this);
    OnChanged.RemoveAll();
}
