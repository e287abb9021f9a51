#pragma once
#include "platform/core/Object.h"
#include "platform/tween/TweenHandle.h"
#include "ui/PointerDataEvent.h"
#include "util/BaseBehaviour.h"

#include <functional>
#include <memory>

class Button;
class Image;
class RectTransform;
class Text;
struct Sprite;

class ButtonBase;
using ButtonBaseEvent = Event<ButtonBase&>;

// The game's button: wraps the toolkit's Button that detects the tap, plays the tap feedback,
// shrinks a node while pressed and can swap its pictures for an alternative look. Dialogs listen
// to OnClicked. It takes the touch-down and release of its own node, so it sits beside the Button.
class ButtonBase : public Quillfen::Utils::BaseBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Leading underscores kept from the game's design; they name relays, not private state.
    PointerDataEvent _OnPointerDown;
    PointerDataEvent _OnPointerUp;
    ButtonBaseEvent OnClicked;

    // Scene-set parts; any may be null. Set them before the component is enabled; the button
    // may go before this component does, but then must not be enabled again with it.
    ::Button* button = nullptr;
    ::Text* text = nullptr;
    Image* back = nullptr;
    Image* icon = nullptr;
    Image* iconCurrency = nullptr;
    ::Text* textPrice = nullptr;
    std::shared_ptr<Sprite> backOverride;
    std::shared_ptr<Sprite> iconOverride;
    std::shared_ptr<Sprite> iconCurrencyOverride;
    // Shrinks to scaleFactor over scaleTime seconds while pressed.
    RectTransform* ScaleOnPress = nullptr;
    float scaleFactor = 0.93f;
    float scaleTime = 0.15f;

    ::Button* Button() const { return button; }
    Image* Back() const { return back; }
    Image* Icon() const { return icon; }
    Image* IconCurrency() const { return iconCurrency; }
    ::Text* Text() const { return text; }
    ::Text* TextPrice() const { return textPrice; }
    const std::shared_ptr<Sprite>& IconCurrencyOverride() const { return iconCurrencyOverride; }
    const std::shared_ptr<Sprite>& BackOverride() const { return backOverride; }
    const std::shared_ptr<Sprite>& IconOverride() const { return iconOverride; }
    // Takes effect at the next Override change.
    void SetIconOverride(std::shared_ptr<Sprite> sprite) { iconOverride = std::move(sprite); }
    // The label's colour; opaque white without a label.
    glm::vec4 TextColor() const;
    void SetTextColor(const glm::vec4& color);

    // While true, each image that has an alternative picture shows it; false brings back the
    // picture it showed before. Set the images' own pictures while this is false.
    bool Override() const { return _override; }
    void SetOverride(bool value);

    // The tap: feedback first, then OnClicked with this button.
    void OnClick();
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // What every tap plays (sound and haptic, each when the player has it on); set by the app at
    // start-up. Empty: taps are silent.
    static void SetTapFeedback(std::function<void()> feedback);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Look {
        std::shared_ptr<Sprite> own;
        bool showingAlternative = false;
    };
    void ApplyLook(Image* image, const std::shared_ptr<Sprite>& alternative, Look& look);
    void ScaleTo(float scale);

    bool _override = false;
    Look backLook, iconLook, iconCurrencyLook;
    TweenHandle pressTween;
    // The button listened to since the last enable; it may be destroyed before this component.
    Ref<::Button> listening;
};
