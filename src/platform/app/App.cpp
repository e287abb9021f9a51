#include "platform/app/App.h"

#include "platform/audio/AudioDevice.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Screen.h"
#include "platform/resources/TextureLoader.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

// Seam for touch input: the input subsystem takes every SDL event when it is built in.
#if __has_include("platform/input/Input.h")
#include "platform/input/Input.h"
// Without the header this stays undefined, and PumpEvents still handles quit and focus events by
// itself.
#define PARING_HAS_INPUT 1
#endif

App::~App() {
    Shutdown();
}

void App::RequestQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// Looks only at the environment and opens no connection. A variable that is set but empty counts
// as no display.
bool App::HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

bool App::Start(const AppOptions& o) {
    options = o;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool driverOffscreen = driver && std::string(driver) == "offscreen";
    headless = o.headless || driverOffscreen || !HasDisplay();
    if (headless && !o.headless && !driverOffscreen)
        std::cout << "paring: no display found, running headless" << std::endl;
    if (headless && options.frames < 0) options.frames = HEADLESS_DEFAULT_FRAMES;
    Window::Settings ws;
    ws.width = o.width;
    ws.height = o.height;
    ws.offscreen = headless;
    if (!window.Create(ws)) return false;
    if (options.showFps) frameTimes = std::make_unique<FrameTimeDisplay>();
    if (options.renderScale > 0.0f)
        renderScale.Fix(options.renderScale);
    else if (headless && !options.renderScaleAuto)
        renderScale.Fix(1.0f);
    else
        renderScale.SetAuto();
    RenderPipeline::SetRenderScale(renderScale.Scale());
    // Rendering is an engine-wide system: it stays registered across Engine::Reset and draws
    // nothing while no context is current.
    static const bool renderSystem = [] {
        Engine::AddSystem(FrameStage::RENDER, [] { RenderPipeline::RenderAll(); });
        return true;
    }();
    (void)renderSystem;
    return true;
}

bool App::PumpEvents() {
    SDL_Event e;
    bool keepGoing = true;
    // The queue is drained even after a quit event, so input still sees what follows it; Run then
    // stops without stepping another frame.
    while (SDL_PollEvent(&e)) {
#ifdef PARING_HAS_INPUT
        Input::HandleSdlEvent(e);
#endif
        if (e.type == SDL_QUIT) keepGoing = false;
        if (e.type == SDL_APP_WILLENTERBACKGROUND ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
            // Repeats are not filtered: losing focus and then entering the background raises true
            // twice.
            OnApplicationPause().Raise(true);
        } else if (e.type == SDL_APP_DIDENTERFOREGROUND ||
                   (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
            OnApplicationPause().Raise(false);
        }
    }
    return keepGoing;
}

Event<>& App::OnFrameShown() {
    static Event<> event;
    return event;
}

Event<bool>& App::OnApplicationPause() {
    // Created on first use, so listeners can subscribe before any App exists.
    static Event<bool> event;
    return event;
}

int App::Run() {
    if (!window.IsOpen()) return 1;
    using Clock = std::chrono::steady_clock;
    const auto frameBudget = std::chrono::duration<double>(1.0 / TARGET_FPS);
    auto last = Clock::now();
    int frame = 0;
    int status = 0;
    const auto started = Clock::now();
    while (!quitRequested) {
        const auto frameStart = Clock::now();
        if (!PumpEvents()) break;
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        Screen::SetSize(w, h);
        auto now = Clock::now();
        float dt = headless ? static_cast<float>(1.0 / TARGET_FPS)
                            : static_cast<float>(std::chrono::duration<double>(now - last).count());
        if (dt > 0.1f) dt = 0.1f;  // a stall (window drag, breakpoint) must not jump the game ahead
        last = now;
        // A frame without any camera still shows a defined picture.
        if (!RenderPipeline::WindowCovered()) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
            glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        Engine::Step(dt);
        ++frame;
        bool last_frame = options.frames > 0 && frame >= options.frames;
        if (last_frame && !options.screenshot.empty() && !WriteScreenshot()) status = 1;
        // A swap that waits for the display would count the wait as work: the picture's end is
        // taken before it then (a software rasteriser finishes it at the swap anyway).
        if (window.HasVSync() && renderScale.IsAuto()) glFinish();
        const auto drawn = Clock::now();
        window.Swap();
        const auto end = Clock::now();
        OnFrameShown().Raise();
        const double workMs =
            std::chrono::duration<double, std::milli>((window.HasVSync() ? drawn : end) - frameStart).count();
        const float scale = renderScale.Frame(workMs);
        if (scale != RenderPipeline::RenderScale()) {
            char line[96];
            std::snprintf(line, sizeof line, "#App# Render scale %.2f of the window for the 3D world", scale);
            Log::Info(line);
        }
        RenderPipeline::SetRenderScale(scale);
        if (frameTimes) {
            frameTimes->Frame(std::chrono::duration<double>(end - started).count(),
                              std::chrono::duration<double, std::milli>(end - frameStart).count());
        }
        if (last_frame) break;
        if ((!headless || paceHeadless) && !window.HasVSync()) {
            auto spent = Clock::now() - now;
            if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
        }
    }
    return status;
}

bool App::WriteScreenshot() {
    int w = 0, h = 0;
    auto px = window.ReadBackBuffer(w, h);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the picture as shown, not its coverage
    bool ok = TextureLoader::SavePNG(options.screenshot, w, h, px);
    if (ok)
        Log::Info("#App# Screenshot " + options.screenshot + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return ok;
}

void App::Shutdown() {
    frameTimes.reset();
    if (window.IsOpen()) {
        Engine::Reset();  // scene objects may hold GL-backed resources: free them while the context lives
        window.Destroy();
    }
    // Tools and benchmarks run without the game's controller, which otherwise closes it.
    AudioDevice::Close();
}
