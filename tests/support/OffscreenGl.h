#pragma once
#include "platform/app/Window.h"

// One small offscreen GL context for a whole test program, closed by a global test environment
// while the renderer's own statics still exist.
class OffscreenGl {
public:
    static Window& GetWindow();
    // Opens the context once; false when the machine has no offscreen GL.
    static bool Open();
    // An empty engine and no global shader or render state.
    static void ResetState();
};
