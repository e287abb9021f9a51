#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/DialogState.h"
#include "util/PoolableUI.h"

class CanvasGroup;

namespace Quillfen {

class IDialogView;

// Base of every pop-up window. A dialog is a pooled interface object whose pool key is its class
// name; it is opened only through DialogView::AddDialog, which spawns it, hands it to the caller's
// initialiser and stacks it. Each concrete dialog has its own Init(data...) that sets all of its
// content afresh (a given-back dialog keeps whatever its last use left) and ends by calling
// DialogBase::Init().
//
// Concrete dialogs hook their own animations into the four On...Start/End hooks and always call
// the base. A dialog that replaces the scale animation (a fade, a banner that hides itself)
// overrides Show or Hide; the base Hide's guard (only an OPEN dialog hides) holds only for
// dialogs that keep it.
class DialogBase : public Utils::PoolableUI {
public:
    // Scale of a dialog before it shows and after it hides (zero would make its matrix singular).
    static constexpr float HIDDEN_SCALE = 0.0001f;
    static constexpr float SHOW_DELAY = 0.2f;
    static constexpr float SHOW_TIME = 0.3f;
    static constexpr float HIDE_TIME = 0.3f;

    // Drawn above the shade, which dims what lies behind it.
    bool isModal = true;
    // Scale in on show and out on hide; without it both complete at once.
    bool useDefaultAnimation = true;
    // May be null. Not interactable while animating; its alpha is the whole dialog's opacity.
    CanvasGroup* canvasGroup = nullptr;
    float shadeOpacity = 0.6f;

    float ShadeOpacity() const { return shadeOpacity; }
    DialogState State() const { return state; }
    IDialogView* DialogView() const { return dialogView; }
    void SetDialogView(IDialogView* view) { dialogView = view; }

    virtual void OnMovedToFront() {}
    virtual void OnMovedToBack() {}
    // The player's language changed while the dialog is on the stack: show its texts again.
    virtual void OnLanguageChanged() {}
    // Handled (true) by default, by hiding.
    virtual bool OnBackPress();
    virtual void OnShadeClick();

    virtual void Show();
    virtual void OnShowStart();
    virtual void OnShowEnd();
    // Only an OPEN dialog hides.
    virtual void Hide();
    virtual void OnHideStart();
    virtual void OnHideEnd();

    // In any state: skips the hide animation, leaves the stack and goes back to the pool.
    void Destroy() override;

    void Center();
    void SetSizeStretched();

protected:
    // The common tail of every concrete Init: closed, inactive, on the stack. Not virtual: each
    // dialog's Init takes its own data, so none overrides another's.
    void Init();
    void OnDestroy() override;

private:
    void StopScale();

    DialogState state = DialogState::CLOSED;
    IDialogView* dialogView = nullptr;
    TweenHandle scaleTween;
};

}  // namespace Quillfen
