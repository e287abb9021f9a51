#pragma once
#include "gameplay/LoseCause.h"
#include "platform/core/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "ui/DialogBase.h"

#include <cstdint>
#include <functional>
#include <memory>

class ButtonBase;
class Image;
class LevelData;
class Text;
class TextAnim;

// The failed level and why it was lost: a tap retries, and once the player has failed often enough and a rewarded
// advert is ready, a skip button skips the level for the advert. Taps are ignored for the first
// second after it has faded in.
class LevelFailed : public Quillfen::DialogBase {
public:
    static constexpr float TAP_GUARD = 1.0f;

    // Template-set.
    Image* shade = nullptr;
    TextAnim* description = nullptr;
    ::Text* reason = nullptr;  // the loss cause, empty when none is known
    ButtonBase* buttonNext = nullptr;
    Image* restartIcon = nullptr;
    Image* restartIconBack = nullptr;

    // `callback(true)` skips, `callback(false)` retries; it runs at most once.
    LevelFailed* Init(const std::shared_ptr<LevelData>& level, float delay, LoseCause cause,
                      std::function<void(bool)> callback);
    void OnNextClicked(ButtonBase& button);
    void OnAdWatched(bool giveReward);
    // The retry tap; only while open and taking taps.
    void OnClick();
    // Back retries, like a tap: hiding without an answer would leave the stopped level on screen.
    bool OnBackPress() override;
    void OnShadeClick() override {}

    void Show() override;
    void OnShowEnd() override;
    void Hide() override;
    void Destroy() override;

    bool Interactable() const;
    bool SkipShown() const;

private:
    Routine DoClose();
    void StopAll();
    void Answer(bool skip);

    std::function<void(bool)> callback;
    float showDelay = 0.0f;
    // Counts the dialog's uses: an advert answer for an earlier use is dropped.
    std::uint64_t use = 0;
    bool adPending = false;
    bool skipWired = false;
    RoutineHandle doClose;
    TweenHandle alphaFade;
    TweenHandle descriptionScale;
};
