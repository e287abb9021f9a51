#pragma once
#include "platform/tween/TweenHandle.h"
#include "util/Poolable.h"

namespace Quillfen::Utils {

// A pooled object that gives itself back after `delay` seconds of real time, so a paused game
// does not keep it out.
class PoolableTimed : public Poolable {
public:
    float delay = 1.0f;

    // Schedules the give-back; call after spawning.
    PoolableTimed* Init();
    PoolableTimed* Init(float seconds);
    // Cancels a pending give-back without running it, then gives the object back.
    void Destroy() override;

private:
    TweenHandle tween;
};

}  // namespace Quillfen::Utils
