#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/DialogBase.h"

#include <memory>

class LevelData;
class TextAnim;

// The short banner announcing a won level; it closes itself after CLOSE_AFTER seconds of real
// time (the end of a level may slow the game's clock).
class LevelCompleted : public Quillfen::DialogBase {
public:
    static constexpr float CLOSE_AFTER = 1.7f;

    // Template-set.
    TextAnim* description = nullptr;

    LevelCompleted* Init(const std::shared_ptr<LevelData>& level);
    void OnClose();
    // From OPENING or OPEN: fades out with the text growing, then goes back to the pool.
    void Hide() override;
    void Destroy() override;

private:
    void StopTweens();

    TweenHandle alphaFade;
    TweenHandle descriptionScale;
    TweenHandle closeCall;
};
