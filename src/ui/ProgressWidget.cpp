/*
 * Runs the shared life of a goal widget: Begin stores the level, fades the widget in and
 * subscribes to the model, and Destroy undoes this and gives the spawned parts back. The model
 * must be set before Begin, or no score changes arrive. Capsules and lines spawned in between are
 * kept in lists, which derived widgets lay out by index.
 */
#include "ui/ProgressWidget.h"

#include "gameplay/Audio.h"
#include "gameplay/Controller.h"
#include "gameplay/GameModel.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/ProgressBarCapsule.h"
#include "util/Pooler.h"

using Quillfen::Utils::PoolableUI;
using Quillfen::Utils::Pooler;

void ProgressWidget::Begin(const std::shared_ptr<LevelData>& data, float delay) {
    level = data;
    fade.Kill();
    if (canvasGroup) {
        // Hidden at once, so nothing shows during the delay before the fade.
        canvasGroup->SetAlpha(0.0f);
        CanvasGroup* g = canvasGroup;
        fade = Tweens::To<float>([g] { return g->alpha; }, [g](float a) { g->SetAlpha(a); }, 1.0f, FADE_TIME)
                   .SetDelay(delay)
                   .SetTarget(this);
    }
    // The flag keeps a second Begin without a Destroy from subscribing twice, which would run each
    // update twice.
    if (model && !listening) {
        model->OnScoreChange.Add(this, [this] { OnScoreChange(); });
        listening = true;
    }
}

void ProgressWidget::Hide(float delay) {
    // Otherwise a fade-in still waiting or running would work against this one. Hiding only
    // changes the alpha: the parts and the subscription stay until Destroy.
    fade.Kill();
    if (!canvasGroup) return;
    CanvasGroup* g = canvasGroup;
    fade = Tweens::To<float>([g] { return g->alpha; }, [g](float a) { g->SetAlpha(a); }, 0.0f, FADE_TIME)
               .SetDelay(delay)
               .SetTarget(this);
}

void ProgressWidget::Destroy() {
    fade.Kill();
    Tweens::Kill(this);
    Pooler::DestroyPoolable(items);
    Pooler::DestroyPoolable(lines);
    // Must come before the pointer is cleared. The model is forgotten here, so a reused widget
    // needs SetModel again before its Init.
    if (model && listening) model->OnScoreChange.RemoveAll(this);
    listening = false;
    model = nullptr;
    level.reset();
    PoolableUI::Destroy();
}

void ProgressWidget::SetPreferredWidth(float width) {
    preferredWidth = width;
    if (RectTransform* rt = LayoutRect()) rt->SetSizeWithCurrentAnchors(0, width);
}

float ProgressWidget::ParentWidth() const {
    RectTransform* rt = LayoutRect();
    RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    // Without a parent rectangle the width is 0, so callers need a lower bound of their own.
    return parent ? parent->Size().x : 0.0f;
}

float ProgressWidget::HolderWidth() const {
    // May be negative: a holder stretched over a widget of 300 with a delta of -20 is 280 wide.
    return holder ? holder->SizeDelta().x : 0.0f;
}

ProgressBarCapsule* ProgressWidget::SpawnCapsule(float margin) {
    Transform* parent = holder ? &holder->GetTransform() : &GetTransform();
    auto* capsule = Pooler::Spawn<ProgressBarCapsule>(parent);
    if (!capsule) return nullptr;
    // Needs the level from Begin; a capsule spawned earlier would join the list without its
    // colours and margin.
    if (level) capsule->Init(*level, margin);
    items.push_back(capsule);
    return capsule;
}

RectTransform* ProgressWidget::SpawnLine() {
    Transform* parent = holder ? &holder->GetTransform() : &GetTransform();
    auto* line = Pooler::Spawn<PoolableUI>(LINE_POOL, parent);
    // A failed spawn adds nothing to the list, so `lines` holds no null entries.
    if (!line) return nullptr;
    lines.push_back(line);
    return line->LayoutRect();
}

void ProgressWidget::PlayOneShot(const std::shared_ptr<AudioClip>& clip) const {
    if (Audio* audio = Controller::Audio(); audio && clip) audio->PlayOneShot(clip);
}
