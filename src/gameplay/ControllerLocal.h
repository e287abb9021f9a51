#pragma once
#include "platform/core/Component.h"

// Base of a scene's own controller: the app controller calls Init when the scene has loaded and
// Destroy before it is replaced (or when the app ends).
class ControllerLocal : public Component {
public:
    virtual void Init() {}
    virtual void Destroy() {}
};
