#pragma once
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/RectTransform.h"
#include "ui/DialogBase.h"
#include "ui/IDialogView.h"
#include "util/BaseBehaviour.h"
#include "util/Pooler.h"
#include "util/TypeNames.h"

#include <concepts>
#include <functional>
#include <string>
#include <vector>

class Image;

namespace Quillfen {

// The stack of pop-up windows over the game scene. Dialogs are spawned by type from the pools
// (the template of a dialog is named after its class), initialised by the caller, shown on top of
// the others with a scale animation, and given back to their pools when they close. A full-screen
// shade, a sibling of the dialogs, dims everything below the topmost modal dialog; the back key
// and taps on the shade reach the dialogs through this view.
class DialogView : public Utils::BaseBehaviour, public IDialogView {
public:
    static constexpr float SHADE_FADE_TIME = 0.5f;

    // Raised whenever a dialog joins or leaves the stack, and when the stack is cleared.
    Event<> OnDialogUpdate;
    // Scene-set: the shade (a full-screen image under the dialog holder) and the node the dialogs
    // are placed under.
    Image* shade = nullptr;
    RectTransform* dialogHolder = nullptr;

    // Deactivates the shade; the scene controller calls it once when the scene starts.
    void Init();
    // Stops the view's fades and timed calls, drops its listeners and clears the stack at once.
    void Destroy();

    // Opens a dialog of type T: spawned under the holder, handed to `init` (which calls the
    // dialog's own Init with the caller's data), and returned. At most one dialog of a type is on
    // the stack: a second request returns null without calling `init`. Null with an error line
    // when the pools have no T.
    template <std::derived_from<DialogBase> T>
    T* AddDialog(const std::function<void(T&)>& init) {
        if (GetDialog<T>()) return nullptr;
        Transform* parent = dialogHolder ? &dialogHolder->GetTransform() : &GetTransform();
        T* dialog = Utils::Pooler::Spawn<T>(parent);
        if (!dialog) {
            ::Log::Error("$Dialog# Cannot instantiate dialog of type " + Utils::TypeNames::Simple<T>());
            return nullptr;
        }
        dialog->SetDialogView(this);
        if (init) init(*dialog);
        return dialog;
    }

    // The lowest dialog of type T on the stack, or null.
    template <std::derived_from<DialogBase> T>
    T* GetDialog() const {
        for (DialogBase* d : activeDialog) {
            if (auto* t = dynamic_cast<T*>(d)) return t;
        }
        return nullptr;
    }

    bool HasDialogs() const { return !activeDialog.empty(); }
    // Bottom first; the last entry is the top of the stack.
    const std::vector<DialogBase*>& ActiveDialogs() const { return activeDialog; }

    void OnInitDialog(DialogBase* dialog) override;
    void OnRemoveDialog(DialogBase* dialog) override;
    void UpdateVisibility() override;

    // Hides every dialog with its animation, from the top down.
    void HideDialogs();
    // immediate: every dialog is given back at once without animation and the shade goes out at
    // once. Otherwise the dialogs hide with their animations.
    void Clear(bool immediate);

    // Offers the back key to the open dialogs from the top down; false when none took it.
    bool OnBackPress();
    // A tap on the shade: the top dialog alone gets it, and only when it is open (a tap meant
    // for one window must not close the whole stack).
    void OnShadeClick();

    void ShadeShow(float delay, float opacity);
    void ShadeHide();

protected:
    void OnDestroy() override;

private:
    // Puts the shade directly below `dialog` among their siblings.
    void PlaceShadeBelow(DialogBase& dialog);
    void StopShade();
    float ShadeAlpha() const;
    void SetShadeAlpha(float alpha);

    std::vector<DialogBase*> activeDialog;
    TweenHandle shadeFade;
};

}  // namespace Quillfen
