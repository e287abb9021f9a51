#pragma once
#include "platform/app/AppOptions.h"
#include "platform/app/FrameTimeDisplay.h"
#include "platform/app/Window.h"

#include <memory>
#include "platform/core/Event.h"

// The app shell: window and context, the frame loop and its pacing. Each frame: SDL events ->
// Engine::Step(dt) (whose last stage renders every camera) -> optional screenshot -> swap.
// Windowed frames use the measured time at a 60 fps target (vsync when the driver gives it, a
// sleep otherwise); headless frames use a fixed 1/60 s and run as fast as they render. With
// --show-fps each frame's length (events to swap, without the pacing sleep) goes to the
// frame-time display.
class App {
public:
    static constexpr int HEADLESS_DEFAULT_FRAMES = 10;
    static constexpr double TARGET_FPS = 60.0;

    ~App();
    // Headless when asked or when there is no display (printed once); false when no context.
    bool Start(const AppOptions& options);
    // Runs until the window closes, Quit() is called or the frame budget is spent. Exit status.
    int Run();
    void Quit() { quitRequested = true; }
    void Shutdown();

    bool IsHeadless() const { return headless; }
    // The --show-fps display; null when the option is off.
    const FrameTimeDisplay* FrameTimes() const { return frameTimes.get(); }
    Window& GetWindow() { return window; }
    static bool HasDisplay();
    // Asks the running app to quit at the end of this frame, as the window's close does. Nothing
    // happens when the request cannot be queued.
    static void RequestQuit();
    // Raised with true when the window loses focus or the app goes to the background, with false
    // when it comes back.
    static Event<bool>& OnApplicationPause();

private:
    bool PumpEvents();
    bool WriteScreenshot();

    AppOptions options;
    Window window;
    std::unique_ptr<FrameTimeDisplay> frameTimes;
    bool headless = false;
    bool quitRequested = false;
};
