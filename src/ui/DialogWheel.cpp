/*
 * Resets the wheel and its button text at each Init, passes spin clicks to the wheel and exit
 * clicks to Hide, and unhooks both buttons in Destroy.
 */
#include "ui/DialogWheel.h"

#include "platform/ui/Text.h"
#include "ui/ButtonBase.h"
#include "ui/DialogHost.h"
#include "ui/GameUI.h"
#include "ui/ResourceUI.h"
#include "ui/Wheel.h"

void DialogWheel::Init() {
    const DialogHost& host = DialogHost::Current();
    if (host.ui && host.ui->Coins) host.ui->Coins->SetOnTop(false);
    shadeOpacity = 0.0f;
    SetSizeStretched();
    if (wheel) wheel->Init(0);
    // Init may run again on the same dialog; the flag keeps one click from being handled twice
    // until Destroy removes the listeners.
    if (!wired) {
        wired = true;
        if (ButtonExit) ButtonExit->OnClicked.Add(this, [this](ButtonBase& b) { OnExitClicked(b); });
        if (ButtonSpin) ButtonSpin->OnClicked.Add(this, [this](ButtonBase&) { OnClick(); });
    }
    if (ButtonSpin && ButtonSpin->Text()) ButtonSpin->Text()->SetText(host.Translate("wheel_spin"));
    DialogBase::Init();
}

void DialogWheel::OnClick() {
    if (wheel) wheel->Spin();
}

void DialogWheel::OnExitClicked(ButtonBase&) {
    Hide();
}

void DialogWheel::Destroy() {
    if (wheel) wheel->Destroy();
    for (ButtonBase* b : {ButtonExit, ButtonSpin}) {
        if (b) b->OnClicked.RemoveAll(this);
    }
    wired = false;
    DialogBase::Destroy();
}
