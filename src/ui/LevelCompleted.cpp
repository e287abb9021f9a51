/*
 * Shows a short completion text that closes itself. Init fades the dialog in and starts the close
 * timer; the timer goes through OnClose to Hide, which fades out and reports the end once the text
 * has grown. Destroy stops the tweens and restores alpha and scale for the next use from the pool.
 */
#include "ui/LevelCompleted.h"

#include "content/LevelData.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "ui/DialogFade.h"
#include "ui/DialogHost.h"
#include "ui/TextAnim.h"

using Quillfen::DialogState;

LevelCompleted* LevelCompleted::Init(const std::shared_ptr<LevelData>& level) {
    StopTweens();
    shadeOpacity = 0.0f;
    SetSizeStretched();
    if (description) {
        description->GetTransform().SetLocalScale(glm::vec3(1.0f));
        glm::vec4 color = level && level->Def ? level->Def->Colors.ColorUIText : glm::vec4(1.0f);
        description->Init(DialogHost::Current().Translate("lvl_completed"), 0.3f, 1.0f, color);
    }
    // Tagged with the dialog: Destroy cancels it, so a back press before it fires cannot hide a
    // later use of this pooled dialog.
    closeCall = Tweens::DelayedCall(
                    CLOSE_AFTER, [this] { OnClose(); }, true)
                    .SetTarget(this);
    DialogFade::Set(canvasGroup, 0.0f);
    alphaFade = DialogFade::Alpha(canvasGroup, this, 1.0f, 0.3f);
    DialogBase::Init();
    return this;
}

void LevelCompleted::OnClose() {
    Hide();
}

void LevelCompleted::Hide() {
    // The timer and another caller may both ask to hide; the second request is ignored.
    if (State() == DialogState::CLOSING || State() == DialogState::CLOSED) return;
    closeCall.Kill();
    OnHideStart();
    alphaFade.Kill();
    alphaFade = DialogFade::Alpha(canvasGroup, this, 0.0f, 0.2f);
    // Without a text there is no scale tween to report the end, so it is reported at once.
    if (!description) {
        OnHideEnd();
        return;
    }
    // At 0.3 s this outlasts the 0.2 s fade, so the end comes after the dialog is invisible.
    descriptionScale = Tweens::Scale(description->GetTransform(), 2.0f, 0.3f)
                           .SetEase(Ease::IN_QUAD)
                           .SetTarget(this)
                           .OnComplete([this] { OnHideEnd(); });
}

void LevelCompleted::Destroy() {
    StopTweens();
    if (description) {
        description->Destroy();
        description->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    DialogFade::Set(canvasGroup, 1.0f);
    DialogBase::Destroy();
}

void LevelCompleted::StopTweens() {
    closeCall.Kill();
    alphaFade.Kill();
    descriptionScale.Kill();
}
