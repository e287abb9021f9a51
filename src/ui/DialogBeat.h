#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/DialogBase.h"

#include <memory>

class ButtonBase;
class Image;
class LevelData;
class Text;

// Tells the player the share of players they have beaten, after certain levels.
class DialogBeat : public Quillfen::DialogBase {
public:
    // Template-set.
    Image* shade = nullptr;
    Text* textTitle = nullptr;
    Text* textDescription = nullptr;
    ButtonBase* ButtonNext = nullptr;

    // The percentage for a level number, or -1 for a level without an entry.
    static int GetPercentBeat(int level);

    DialogBeat* Init(const std::shared_ptr<LevelData>& currentLevel, int percent);
    void OnClose();
    // Not handled: the back key goes on to the dialogs below, or to the app.
    bool OnBackPress() override { return false; }
    void Hide() override;
    void Destroy() override;

private:
    TweenHandle alphaFade;
    bool wired = false;
};
