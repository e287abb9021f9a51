#pragma once
#include "ui/DialogBase.h"

class ButtonBase;
class Wheel;

// The prize wheel's dialog: a spin control and an exit button. A finished spin grants nothing.
class DialogWheel : public Quillfen::DialogBase {
public:
    // Template-set.
    ButtonBase* ButtonExit = nullptr;
    ButtonBase* ButtonSpin = nullptr;
    ::Wheel* wheel = nullptr;

    void Init();
    void OnClick();
    void OnExitClicked(ButtonBase& button);
    void Destroy() override;

private:
    bool wired = false;
};
