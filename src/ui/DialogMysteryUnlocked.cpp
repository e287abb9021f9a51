/*
 * Runs the short life of an announcement: shown, popped in, closed by a timer and faded out. Init
 * starts the timer, OnShowEnd plays the pop-in, and Opened reports the end of showing to the base
 * only when that is over. OnHideEnd likewise holds the base's end of hiding back until the fade is
 * done. closeRequested carries a close that came too early over to Opened.
 */
#include "ui/DialogMysteryUnlocked.h"

#include "content/LevelData.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GradientEffect.h"

DialogMysteryUnlocked* DialogMysteryUnlocked::Init(const std::shared_ptr<LevelData>& level, const std::string& title,
                                                   std::function<void()> confetti) {
    StopAnimations();
    closeRequested = false;
    shadeOpacity = 0.0f;
    // The base shows and hides at once; the pop-in and the fade are this dialog's own.
    useDefaultAnimation = false;
    playConfetti = std::move(confetti);
    if (textTitle) textTitle->SetText(title);
    if (background) {
        // The bottom colour of the level, or white without a level or its Def; the alpha is zero
        // in both cases.
        glm::vec4 c = level && level->Def ? level->Def->Colors.ColorBottom : glm::vec4(1.0f);
        c.a = 0.0f;
        background->SetColor(c);
    }
    Center();
    tweenClose = Tweens::DelayedCall(
        CLOSE_AFTER, [this] { OnClose(); }, true);
    DialogBase::Init();
    return this;
}

void DialogMysteryUnlocked::OnClose() {
    // The close may come while the pop-in still runs (its tweens follow game time, the close real
    // time); it then waits for the pop-in to end instead of being dropped.
    closeRequested = true;
    if (State() == Quillfen::DialogState::OPEN) Hide();
}

void DialogMysteryUnlocked::Opened() {
    // The base has to finish showing before a remembered close may hide the dialog.
    DialogBase::OnShowEnd();
    if (closeRequested) Hide();
}

void DialogMysteryUnlocked::OnShowStart() {
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    DialogBase::OnShowStart();
    if (playConfetti) playConfetti();
}

void DialogMysteryUnlocked::OnShowEnd() {
    Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(HIDDEN_SCALE));
    scaleIn = Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::OUT_BACK).SetDelay(0.6f).SetTarget(this);
    if (textGradient) textGradient->Refresh();
    if (!content) {
        Opened();
        return;
    }
    content->GetTransform().SetLocalScale(glm::vec3(0.0f));
    // Opened hangs on this tween because it ends last: 1.0 + 0.5 = 1.5 seconds, against 0.6 + 0.5
    // = 1.1 for the dialog's own scale. At half game speed it takes 3 real seconds, so the close
    // at 2 is kept in closeRequested until then.
    contentIn = Tweens::Scale(content->GetTransform(), 1.0f, 0.5f)
                    .SetEase(Ease::OUT_BACK)
                    .SetDelay(1.0f)
                    .SetTarget(this)
                    .OnStart([this] {
                        if (textGradient) textGradient->Refresh();
                    })
                    .OnComplete([this] { Opened(); });
}

void DialogMysteryUnlocked::OnHideEnd() {
    fade.Kill();
    if (!canvasGroup) {
        DialogBase::OnHideEnd();
        return;
    }
    CanvasGroup* group = canvasGroup;
    // The base ends the hiding 2.0 + 0.2 = 2.2 seconds after this call.
    fade = Tweens::To<float>([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f, FADE_TIME)
               .SetDelay(FADE_DELAY)
               .SetTarget(this)
               .OnComplete([this] { DialogBase::OnHideEnd(); });
}

void DialogMysteryUnlocked::StopAnimations() {
    tweenClose.Kill();
    scaleIn.Kill();
    contentIn.Kill();
    fade.Kill();
}

void DialogMysteryUnlocked::Destroy() {
    StopAnimations();
    // A tween stopped halfway leaves its scale or alpha behind, so the resting values are put back
    // for the next use.
    if (content) content->GetTransform().SetLocalScale(glm::vec3(1.0f));
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    DialogBase::Destroy();
}
