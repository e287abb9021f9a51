#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/DialogBase.h"

#include <functional>
#include <memory>

class GradientEffect;
class Image;
class LevelData;
class RectTransform;
class Text;

// The announcement of a mystery object just unlocked through an advert: it pops in over confetti
// and closes itself.
class DialogMysteryUnlocked : public Quillfen::DialogBase {
public:
    static constexpr float CLOSE_AFTER = 2.0f;  // real seconds from Init
    static constexpr float FADE_DELAY = 2.0f;
    static constexpr float FADE_TIME = 0.2f;

    // Template-set.
    Image* background = nullptr;
    Text* textTitle = nullptr;
    GradientEffect* textGradient = nullptr;
    RectTransform* content = nullptr;

    // `title`: the translated text; `playConfetti` may be empty.
    DialogMysteryUnlocked* Init(const std::shared_ptr<LevelData>& level, const std::string& title,
                                std::function<void()> playConfetti);
    void OnClose();

    void OnShowStart() override;
    void OnShowEnd() override;
    void OnHideEnd() override;
    void Destroy() override;

private:
    void StopAnimations();
    void Opened();

    std::function<void()> playConfetti;
    bool closeRequested = false;
    TweenHandle tweenClose, scaleIn, contentIn, fade;
};
