#pragma once

namespace Quillfen {

class DialogBase;

// What a dialog sees of the stack that shows it.
class IDialogView {
public:
    virtual ~IDialogView() = default;
    // The dialog has finished its own set-up and joins the stack (closed, waiting to be shown).
    virtual void OnInitDialog(DialogBase* dialog) = 0;
    // The dialog leaves the stack; it is being given back to its pool.
    virtual void OnRemoveDialog(DialogBase* dialog) = 0;
    // Shows the next waiting dialog, or hands front, back and the shade to the open ones.
    virtual void UpdateVisibility() = 0;
};

}  // namespace Quillfen
