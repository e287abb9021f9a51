#pragma once
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "ui/DialogBase.h"

#include <cstdint>
#include <memory>

class AspectRatioFitter;
class AudioClip;
class ButtonBase;
class ControllerModel;
class DialogButtons;
class GradientEffect;
class Image;
class LevelData;
class MysteryData;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Text;
class TextAnim;
namespace MoxaW::Services {
class IMoxaWRewardedAdsService;
}

// After a won level that earns mystery points: fills the bar of the mystery object being earned
// and, once the object is complete, reveals it, pays its coin reward and offers to unlock it
// (through a rewarded advert, or directly while adverts are off) and to play it at once.
class LevelCompletedMystery : public Quillfen::DialogBase {
public:
    // Template-set.
    TextAnim* title = nullptr;
    GradientEffect* titleGradient = nullptr;
    SceneObject* mask = nullptr;
    Image* imageMask = nullptr;
    Image* imageReveal = nullptr;
    AspectRatioFitter* aspect = nullptr;
    SceneObject* discoverHolder = nullptr;
    DialogButtons* buttons = nullptr;
    Text* progressText = nullptr;
    Image* progressBar = nullptr;
    ButtonBase* buttonNext = nullptr;
    SceneObject* completedHolder = nullptr;
    ButtonBase* buttonCut = nullptr;
    ButtonBase* buttonCutDisabled = nullptr;
    Text* buttonCutDisabledText = nullptr;
    ButtonBase* buttonLater = nullptr;
    ButtonBase* buttonCutNow = nullptr;
    RectTransform* rewardHolder = nullptr;
    Text* rewardText = nullptr;
    Text* rewardTitleText = nullptr;
    ParticleSystem* confetti = nullptr;
    std::shared_ptr<AudioClip> audioUnlock;

    LevelCompletedMystery* Init(const std::shared_ptr<LevelData>& level, const std::shared_ptr<MysteryData>& mystery);
    void OnRVReady();
    void OnNextClicked(ButtonBase& button);
    void OnCutClicked(ButtonBase& button);
    void OnUnlockClicked(ButtonBase& button);
    void OnAdWatched(bool giveReward);
    // For the shop and collection closing it from above.
    void Close(bool reloadLevel);

    float Points() const { return points; }
    void SetPoints(float value);

    void Show() override;
    void OnShowEnd() override;
    void OnShadeClick() override {}
    void Hide() override;
    void OnHideEnd() override;
    void Destroy() override;

    bool IsCompleted() const { return isCompleted; }
    bool Interactable() const;
    bool AdPending() const { return adPending; }
    int Reward() const { return reward; }

private:
    Routine OnProgressFinished();
    Routine DoConfettiEnd();
    void StopAll();
    // The level changes once per use, whichever way the dialog goes.
    void ChangeLevelOnce();
    void ResetCoins();
    void SetInteractable(bool value);

    int reward = 0;
    std::shared_ptr<MysteryData> mysteryData;
    std::shared_ptr<LevelData> level;
    bool isCompleted = false;
    bool startZenMode = false;
    float points = 0.0f;
    bool levelChanged = false;
    bool adPending = false;
    bool wired = false;
    std::uint64_t use = 0;
    MoxaW::Services::IMoxaWRewardedAdsService* readySource = nullptr;
    RoutineHandle progressRoutine, confettiRoutine;
    TweenHandle alphaFade, pointsTween, titleScale, coinTint, rewardScaleIn, rewardCount, rewardScaleOut, progressFade,
        revealFade, titleFade;
};
