#pragma once
#include "platform/tween/TweenHandle.h"

#include <functional>

class CanvasGroup;
class Object;

// The alpha fades the dialogs run on their canvas group (the whole dialog's opacity).
class DialogFade {
public:
    // The tween belongs to `owner`; `done` runs when it completes (at once without a group).
    static TweenHandle Alpha(CanvasGroup* group, const Object* owner, float to, float time,
                             std::function<void()> done = {}, float delay = 0.0f);
    static void Set(CanvasGroup* group, float alpha);
};
