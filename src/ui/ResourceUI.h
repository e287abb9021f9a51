#pragma once
#include "platform/tween/TweenHandle.h"
#include "util/BaseBehaviour.h"

#include <glm/vec4.hpp>

class Image;
class RectTransform;
class Resource;
class Text;

// A counter bound to a resource (the player's coins): shows its amount, and counts up or down to
// it when asked, while the reward flies in.
class ResourceUI : public Quillfen::Utils::BaseBehaviour {
public:
    // Template-set.
    Text* text = nullptr;
    Image* icon = nullptr;

    void Init(Resource& resource);
    void Destroy();
    void OnResourceChange(Resource& resource);

    // Shows a number without touching the resource.
    void SetDisplayAmount(int amount);
    // Counts from `amount` to the resource's amount over `time` after `delay`; nothing when
    // `time` is not positive.
    void AnimateFrom(int amount, float delay, float time);
    // Drawn above the rest of the interface.
    void SetOnTop(bool value);
    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value);

    Image* Icon() const { return icon; }
    RectTransform* BlinkTarget() const;
    void Blink() {}
    void OnClick() {}

    Resource* BoundResource() const { return resource; }
    bool IsCounting() const { return countTween.IsActive(); }
    // The number on screen.
    int Shown() const { return shown; }

protected:
    void OnDestroy() override;

private:
    void Show(int amount);
    void StopCount();

    Resource* resource = nullptr;
    glm::vec4 color{1.0f};
    float value = 0.0f;
    int shown = 0;
    TweenHandle countTween;
};
