#pragma once
#include "platform/app/AppOptions.h"
#include "platform/app/FrameTimeDisplay.h"
#include "platform/app/Window.h"
#include "platform/render/RenderScaleGovernor.h"

#include "platform/core/Event.h"
#include <memory>

// The app shell: window and context, the frame loop and its pacing. Each frame: SDL events ->
// Engine::Step(dt) (whose last stage renders every camera) -> optional screenshot -> swap.
// Windowed frames use the measured time at a 60 fps target (vsync when the driver gives it, a
// sleep otherwise); headless frames use a fixed 1/60 s and run as fast as they render. Each
// frame's working time (events to the picture's end, without the pacing wait) chooses the next
// frame's render scale (RenderScaleGovernor). With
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
    // The 3D world's render scale: chosen from each frame's working time unless fixed (by
    // --render-scale, by a headless run, or by the game's settings through Fix()).
    RenderScaleGovernor& RenderScale() { return renderScale; }
    static bool HasDisplay();
    // Asks the running app to quit at the end of this frame, as the window's close does. Nothing
    // happens when the request cannot be queued.
    static void RequestQuit();
    // Raised with true when the window loses focus or the app goes to the background, with false
    // when it comes back.
    static Event<bool>& OnApplicationPause();
    // Raised after each frame's picture is swapped to the window (the frame as the player sees it).
    static Event<>& OnFrameShown();
    // Headless frames then keep a window's pace (60 a second) instead of running as fast as they
    // render: while loading waits on the wall clock (downloads), a frame budget or a game-time
    // wait would otherwise run out in a fraction of the time a window takes.
    static void PaceHeadless(bool on) { paceHeadless = on; }

private:
    bool PumpEvents();
    bool WriteScreenshot();

    AppOptions options;
    Window window;
    std::unique_ptr<FrameTimeDisplay> frameTimes;
    RenderScaleGovernor renderScale;
    bool headless = false;
    bool quitRequested = false;
    static inline bool paceHeadless = false;
};
