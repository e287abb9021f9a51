/*
 * Keeps at most one pending delayed call per instance; calling Init again restarts the countdown.
 */
#include "util/PoolableTimed.h"

#include "platform/tween/Tweens.h"

namespace Quillfen::Utils {

PoolableTimed* PoolableTimed::Init() {
    tween.Kill();
    tween = Tweens::DelayedCall(
                delay, [this] { Destroy(); }, true)
                .SetTarget(this);
    return this;
}

PoolableTimed* PoolableTimed::Init(float seconds) {
    delay = seconds;
    return Init();
}

void PoolableTimed::Destroy() {
    // Killed before the give-back, so an old call cannot fire on an instance that has been lent
    // out again.
    tween.Kill();
    tween.Reset();
    Poolable::Destroy();
}

}  // namespace Quillfen::Utils
