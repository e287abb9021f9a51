/*
 * Keeps the stack of dialogs and the single shade that moves among them. A dialog joins through
 * OnInitDialog and leaves through OnRemoveDialog, and both end in UpdateVisibility. That pass
 * either shows a dialog that is still closed or, when none is waiting, tells the others whether
 * they are in front and gives the shade to the topmost modal one. Shade fades share one handle, so
 * a new fade replaces the running one.
 */
#include "ui/DialogView.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace Quillfen {

void DialogView::Init() {
    if (shade) {
        SetShadeAlpha(0.0f);
        shade->GetSceneObject().SetActive(false);
    }
}

// Listeners go before Clear, so the update that Clear raises at its end no longer reaches them.
void DialogView::Destroy() {
    Tweens::Kill(this);
    OnDialogUpdate.RemoveAll();
    StopShade();
    Clear(true);
}

void DialogView::OnDestroy() {
    StopShade();
    // The dialogs are only detached here, not destroyed; they must not keep a pointer to a view
    // that is going away.
    for (DialogBase* d : activeDialog) d->SetDialogView(nullptr);
    activeDialog.clear();
}

void DialogView::OnInitDialog(DialogBase* dialog) {
    if (!dialog) return;
    activeDialog.push_back(dialog);
    OnDialogUpdate.Raise();
    UpdateVisibility();
}

void DialogView::OnRemoveDialog(DialogBase* dialog) {
    auto it = std::find(activeDialog.begin(), activeDialog.end(), dialog);
    if (it == activeDialog.end()) return;
    activeDialog.erase(it);
    OnDialogUpdate.Raise();
    UpdateVisibility();
}

void DialogView::UpdateVisibility() {
    for (DialogBase* d : activeDialog) {
        if (d->State() != DialogState::CLOSED) continue;
        PlaceShadeBelow(*d);
        // Show() comes back here once the dialog is OPENING, which hands out front and back.
        d->Show();
        if (d->isModal)
            ShadeShow(0.0f, d->ShadeOpacity());
        else
            ShadeHide();
        // Show can re-enter this method and change the stack, so the loop ends after one dialog
        // instead of using its iterator again.
        return;
    }
    bool front = true;
    DialogBase* shadeOwner = nullptr;
    for (auto it = activeDialog.rbegin(); it != activeDialog.rend(); ++it) {
        DialogBase* d = *it;
        // A closing dialog counts as gone: with modal A under modal B, A becomes front and owns
        // the shade as soon as B starts closing.
        if (d->State() == DialogState::CLOSED || d->State() == DialogState::CLOSING) continue;
        if (front)
            d->OnMovedToFront();
        else
            d->OnMovedToBack();
        front = false;
        if (!shadeOwner && d->isModal) shadeOwner = d;
    }
    if (shadeOwner) {
        PlaceShadeBelow(*shadeOwner);
        ShadeShow(0.0f, shadeOwner->ShadeOpacity());
    } else {
        ShadeHide();
    }
}

void DialogView::HideDialogs() {
    // Hide may remove dialogs from the stack, so the loop walks a copy and skips entries that have
    // left meanwhile.
    std::vector<DialogBase*> snapshot = activeDialog;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (std::find(activeDialog.begin(), activeDialog.end(), *it) != activeDialog.end()) (*it)->Hide();
    }
}

void DialogView::Clear(bool immediate) {
    if (!immediate) {
        HideDialogs();
        return;
    }
    while (!activeDialog.empty()) {
        DialogBase* bottom = activeDialog.front();
        size_t before = activeDialog.size();
        bottom->Destroy();
        // A dialog that did not leave through OnRemoveDialog must not stall the loop.
        if (activeDialog.size() == before && !activeDialog.empty() && activeDialog.front() == bottom)
            activeDialog.erase(activeDialog.begin());
    }
    OnDialogUpdate.Raise();
    StopShade();
    if (shade) {
        SetShadeAlpha(0.0f);
        shade->GetSceneObject().SetActive(false);
    }
}

bool DialogView::OnBackPress() {
    std::vector<DialogBase*> snapshot = activeDialog;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if ((*it)->State() != DialogState::OPEN) continue;
        if ((*it)->OnBackPress()) return true;
    }
    return false;
}

void DialogView::OnShadeClick() {
    for (auto it = activeDialog.rbegin(); it != activeDialog.rend(); ++it) {
        DialogBase* d = *it;
        if (d->State() == DialogState::CLOSED || d->State() == DialogState::CLOSING) continue;
        // The top dialog uses up the tap even while it is still opening; nothing below it is
        // tried.
        if (d->State() == DialogState::OPEN) d->OnShadeClick();
        return;
    }
}

void DialogView::ShadeShow(float delay, float opacity) {
    if (!shade) return;
    shade->GetSceneObject().SetActive(true);
    // A fade-out left running would switch the shade off at its end. The new fade starts from the
    // current alpha, so an interrupted one continues without a jump.
    StopShade();
    shadeFade = Tweens::To<float>([this] { return ShadeAlpha(); }, [this](float a) { SetShadeAlpha(a); }, opacity,
                                  SHADE_FADE_TIME)
                    .SetDelay(delay)
                    .SetTarget(shade);
}

void DialogView::ShadeHide() {
    if (!shade) return;
    StopShade();
    if (!shade->GetSceneObject().ActiveSelf()) return;
    shadeFade =
        Tweens::To<float>([this] { return ShadeAlpha(); }, [this](float a) { SetShadeAlpha(a); }, 0.0f, SHADE_FADE_TIME)
            .SetTarget(shade)
            .OnComplete([this] {
                if (shade) shade->GetSceneObject().SetActive(false);
            });
}

void DialogView::PlaceShadeBelow(DialogBase& dialog) {
    if (!shade) return;
    Transform& s = shade->GetTransform();
    Transform& d = dialog.GetTransform();
    if (s.Parent() != d.Parent()) return;
    // Shade at 0 and dialog at 2 gives 1, and the dialog stays at 2. Shade at 3 and dialog at 1
    // gives 1, which pushes the dialog up to 2.
    int shadeIndex = s.GetSiblingIndex();
    int dialogIndex = d.GetSiblingIndex();
    // Taking the shade out first shifts the dialog down by one when the shade was below it.
    s.SetSiblingIndex(std::max(0, shadeIndex < dialogIndex ? dialogIndex - 1 : dialogIndex));
}

void DialogView::StopShade() {
    shadeFade.Kill();
    shadeFade = {};
}

float DialogView::ShadeAlpha() const {
    return shade ? shade->Color().a : 0.0f;
}

void DialogView::SetShadeAlpha(float alpha) {
    if (!shade) return;
    glm::vec4 c = shade->Color();
    c.a = alpha;
    shade->SetColor(c);
}

}  // namespace Quillfen
