#pragma once
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/PointerEventData.h"
#include "ui/CollectionParts.h"
#include "util/PoolableUI.h"

#include <memory>
#include <string>

class AspectRatioFitter;
class AudioClip;
class Button;
class Image;
class MysteryData;
class RectTransform;
class SceneObject;
class Text;
class UiParticles;
class DialogMysteryItem;
struct Sprite;

using MysteryEvent = Event<DialogMysteryItem&>;

// A mystery object's card in the collection: hidden; being earned (its silhouette gives way to
// the picture from the bottom up as the points come in, with the percentage); earned and locked
// (an unlock button, disabled while no rewarded advert is ready); or unlocked (a button to play
// it). It follows its record and the advert's readiness while it is shown.
class DialogMysteryItem : public Quillfen::Utils::PoolableUI, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr float CONFETTI_TIME = 1.5f;

    MysteryEvent OnClick;

    // Template-set. `button` takes the tap on the whole card.
    ::Button* button = nullptr;
    SceneObject* holderLocked = nullptr;
    SceneObject* holderProgress = nullptr;
    Image* mask = nullptr;                 // the silhouette over the part not earned yet
    Image* progressPicture = nullptr;      // the picture under it
    RectTransform* progressBar = nullptr;  // clips the silhouette to the part not earned yet
    AspectRatioFitter* aspect = nullptr;
    Text* textProgress = nullptr;
    SceneObject* holderUnlocked = nullptr;
    RectTransform* unlockedImageHolder = nullptr;  // the picture frame that shrinks while pressed
    SceneObject* buttonUnlock = nullptr;
    Text* textUnlock = nullptr;
    SceneObject* buttonCut = nullptr;
    Text* textCut = nullptr;
    SceneObject* buttonUnlockDisabled = nullptr;
    Text* textUnlockDisabled = nullptr;
    UiParticles* confetti = nullptr;  // may be null
    std::shared_ptr<AudioClip> audioUnlock;
    Image* icon = nullptr;

    const std::shared_ptr<MysteryData>& Data() const { return data; }
    bool ConfettiPlaying() const { return confettiEnd.IsRunning(); }
    // The share of the points earned, 0 to 1, as last drawn.
    float Fraction() const { return fraction; }

    DialogMysteryItem* Init(const std::shared_ptr<MysteryData>& data, const CollectionParts& parts);
    void OnDataUpdated();
    void OnRVReady();
    void OnPress();
    void OnRelease();
    void OnClicked();
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Destroy() override;

    // "{0:N0}%" of a fraction: rounded, no decimals.
    static std::string PercentText(float fraction);

private:
    Routine DoConfettiEnd();
    void StopConfetti();
    void ShowProgress();
    void Unbind();
    bool OwnedShown() const;

    CollectionParts parts;
    std::shared_ptr<MysteryData> data;
    std::shared_ptr<Sprite> image;
    std::shared_ptr<Sprite> silhouette;
    bool isUnlocked = true;
    float fraction = 0.0f;
    TweenHandle frameScale;
    RoutineHandle confettiEnd;
};
