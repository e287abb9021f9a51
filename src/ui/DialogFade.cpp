/*
 * Fades a canvas group's opacity with a tween, or sets it at once. The tween's lambdas hold the
 * group through a Ref and test it at each step, so a group that goes away during the fade is
 * skipped.
 */
#include "ui/DialogFade.h"

#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

TweenHandle DialogFade::Alpha(CanvasGroup* group, const Object* owner, float to, float time, std::function<void()> done,
                              float delay) {
    if (!group) {
        // Dialogs put their end-of-show or end-of-hide step in `done`, so it has to run even with
        // nothing to fade.
        if (done) done();
        return {};
    }
    Ref<CanvasGroup> g(group);
    TweenHandle h = Tweens::To<float>([g] { return g.Get() ? g->alpha : 0.0f; },
                                      [g](float a) {
                                          if (g.Get()) g->alpha = a;
                                      },
                                      to, time)
                        .SetTarget(owner)
                        .SetDelay(delay);
    if (done) h.OnComplete(std::move(done));
    return h;
}

void DialogFade::Set(CanvasGroup* group, float alpha) {
    if (group) group->alpha = alpha;
}
