/*
 * Takes a pop-up window through CLOSED, OPENING, OPEN, CLOSING and back to CLOSED. Show and Hide
 * each call a start hook, run a scale tween and let its completion call the end hook; without the
 * default animation both hooks run in the same call. A finished hide ends in Destroy, which leaves
 * the view's stack and gives the object back.
 */
#include "ui/DialogBase.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/IDialogView.h"

namespace Quillfen {

void DialogBase::Init() {
    state = DialogState::CLOSED;
    GetSceneObject().SetActive(false);
    if (dialogView) dialogView->OnInitDialog(this);
}

bool DialogBase::OnBackPress() {
    Hide();
    return true;
}

void DialogBase::OnShadeClick() {
    Hide();
}

void DialogBase::Show() {
    OnShowStart();
    if (!useDefaultAnimation) {
        OnShowEnd();
        return;
    }
    StopScale();
    Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(HIDDEN_SCALE));
    // The delay of 0.2 s plus 0.3 s of growth means OnShowEnd comes half a second after Show.
    // Until then the state is OPENING, so the base Hide does nothing.
    scaleTween = Tweens::Scale(t, 1.0f, SHOW_TIME)
                     .SetEase(Ease::OUT_BACK)
                     .SetDelay(SHOW_DELAY)
                     .SetTarget(this)
                     .OnComplete([this] { OnShowEnd(); });
}

void DialogBase::OnShowStart() {
    if (canvasGroup) canvasGroup->SetInteractable(false);
    GetSceneObject().SetActive(true);
    state = DialogState::OPENING;
    // Told last, so the view finds the dialog already active and OPENING.
    if (dialogView) dialogView->UpdateVisibility();
}

void DialogBase::OnShowEnd() {
    if (canvasGroup) canvasGroup->SetInteractable(true);
    state = DialogState::OPEN;
}

void DialogBase::Hide() {
    // Also makes a second call during CLOSING harmless: one hide tween, one OnHideEnd.
    if (state != DialogState::OPEN) return;
    StopScale();
    OnHideStart();
    if (!useDefaultAnimation) {
        OnHideEnd();
        return;
    }
    scaleTween = Tweens::Scale(GetTransform(), HIDDEN_SCALE, HIDE_TIME)
                     .SetEase(Ease::IN_BACK)
                     .SetTarget(this)
                     .OnComplete([this] { OnHideEnd(); });
}

void DialogBase::OnHideStart() {
    if (canvasGroup) canvasGroup->SetInteractable(false);
    state = DialogState::CLOSING;
}

void DialogBase::OnHideEnd() {
    state = DialogState::CLOSED;
    Destroy();
}

void DialogBase::Destroy() {
    state = DialogState::CLOSED;
    StopScale();
    // The field is emptied before the call, so a nested Destroy or the later OnDestroy cannot
    // report the removal twice.
    if (IDialogView* view = std::exchange(dialogView, nullptr)) view->OnRemoveDialog(this);
    GetSceneObject().SetActive(false);
    Utils::PoolableUI::Destroy();
}

void DialogBase::OnDestroy() {
    // Torn down with its scene while still stacked: the view must not keep a dangling entry.
    if (IDialogView* view = std::exchange(dialogView, nullptr)) view->OnRemoveDialog(this);
}

void DialogBase::Center() {
    if (RectTransform* rt = GetSceneObject().GetComponent<RectTransform>()) rt->SetAnchoredPosition({0.0f, 0.0f});
}

void DialogBase::SetSizeStretched() {
    if (RectTransform* rt = GetSceneObject().GetComponent<RectTransform>()) {
        rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
        rt->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void DialogBase::StopScale() {
    scaleTween.Kill();
    scaleTween = {};
}

}  // namespace Quillfen
