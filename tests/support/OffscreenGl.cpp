/*
 * Keeps one window in a function-local static, creates it on the first successful Open and
 * destroys it from a global test environment, which googletest tears down after the last test.
 */
#include "support/OffscreenGl.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

#include <cstdlib>

Window& OffscreenGl::GetWindow() {
    static Window window;
    return window;
}

namespace {
class OffscreenGlEnvironment : public testing::Environment {
public:
    void TearDown() override {
        // The engine is emptied first, while the window still exists.
        Engine::Reset();
        OffscreenGl::GetWindow().Destroy();
    }
};
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new OffscreenGlEnvironment);
}  // namespace

bool OffscreenGl::Open() {
    if (GetWindow().IsOpen()) return true;
    // The final 0 keeps a driver the caller already chose.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window::Settings s;
    s.width = 64;
    s.height = 64;
    s.offscreen = true;
    return GetWindow().Create(s);
}

void OffscreenGl::ResetState() {
    Engine::Reset();
    Shader::ResetGlobals();
    RenderSettings::Reset();
}
