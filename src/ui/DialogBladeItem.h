#pragma once
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/PointerEventData.h"
#include "ui/CollectionParts.h"
#include "util/PoolableUI.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

class AudioClip;
class Button;
class BladeData;
class Image;
class RectTransform;
class Resource;
class SceneObject;
class Text;
class UiParticles;
class DialogBladeItem;
struct Sprite;

using BladeEvent = Event<DialogBladeItem&>;

// A knife's card in the shop: hidden, buyable (greyed, with a buy button that is disabled while
// the coins are short) or owned, with a "selected" tag on the current knife. It follows its
// record, the coins and the current knife while it is shown, and celebrates a purchase once.
class DialogBladeItem : public Quillfen::Utils::PoolableUI, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr float CONFETTI_TIME = 1.5f;
    static constexpr float LOCKED_BACK_ALPHA = 0.4f;
    // The "selected" tag takes the buy button's place: inset from the card's sides and up from its
    // bottom edge by these, as tall as `tagHeight`.
    static constexpr float TAG_INSET = 16.0f;
    static constexpr float TAG_BOTTOM = 10.0f;

    BladeEvent OnClick;

    // Template-set. `button` takes the tap on the whole card.
    ::Button* button = nullptr;
    SceneObject* holderHidden = nullptr;
    RectTransform* imageHolder = nullptr;  // the picture frame that shrinks while pressed
    SceneObject* holderUnlocked = nullptr;
    Image* icon = nullptr;
    Image* iconBack = nullptr;
    RectTransform* selected = nullptr;  // anchored along the card's bottom edge
    float tagHeight = 84.0f;
    Text* selectedText = nullptr;
    SceneObject* buttonBuy = nullptr;
    Text* buyText = nullptr;
    Text* textPrice = nullptr;
    SceneObject* buttonBuyDisabled = nullptr;
    Text* textPriceDisabled = nullptr;
    UiParticles* confetti = nullptr;  // may be null
    std::shared_ptr<AudioClip> audioUnlock;

    const std::shared_ptr<BladeData>& Data() const { return data; }
    bool TagShown() const;
    bool Celebrated() const { return isUnlocked; }
    bool ConfettiPlaying() const { return confettiEnd.IsRunning(); }

    DialogBladeItem* Init(const std::shared_ptr<BladeData>& data, const CollectionParts& parts);
    void OnDataUpdated();
    void OnBladeChange();
    void OnCoinsChanged(Resource& res);
    void OnPress();
    void OnRelease();
    void OnClicked();
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Destroy() override;

private:
    Routine DoConfettiEnd();
    void StopConfetti();
    void SetBackAlpha(float alpha);
    glm::vec2 TagHiddenPosition() const;
    void ScaleFrame(float scale, float time);
    void Unbind();

    CollectionParts parts;
    std::shared_ptr<BladeData> data;
    std::shared_ptr<Sprite> image;
    bool isUnlocked = true;
    bool tagShown = false;
    TweenHandle backFade, frameScale, tagMove, tagSize;
    RoutineHandle confettiEnd;
};
