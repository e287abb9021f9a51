/*
 * Opens an SDL window with an OpenGL 3.3 core context, visible or hidden, and closes both again.
 * Create builds in steps, SDL subsystems, then window, then context, and a failure after the first
 * step goes through Destroy, which undoes just what exists. Once the context is current, the
 * drawable size is passed on to Screen. A frame is drawn, optionally read back, and then swapped.
 */
#include "platform/app/Window.h"

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlDriverPin.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Screen.h"

#include <SDL.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

Window::~Window() {
    Destroy();
}

bool Window::Create(const Settings& s) {
    // A second call while open succeeds at once and ignores its settings.
    if (context) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    offscreen = s.offscreen || (driver && std::strcmp(driver, "offscreen") == 0);
    if (s.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("#Window# SDL video: ") + SDL_GetError());
        return false;
    }
    // Set only after SDL has started, so that Destroy balances this one start with one quit.
    sdlStarted = true;
    // SDL picks the window's pixel format from these attributes, so they must be set before the
    // window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    window =
        SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window) {
        Log::Error(std::string("#Window# Cannot create the window: ") + SDL_GetError());
        Destroy();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context) GlDriverPin::PinLoadedDrivers();
    if (!context) {
        Log::Error(std::string("#Window# Cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        Destroy();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Xvfb refuses swap intervals; that only costs frame pacing, which the loop does itself then.
    vsync = !offscreen && SDL_GL_SetSwapInterval(1) == 0;
    GlContext::NewGeneration();
    GlContext::SetCurrent(true);
    int w = 0, h = 0;
    DrawableSize(w, h);
    // Pixels, not window units: a 540x960 window on a display with scale 2 gives 1080x1920.
    Screen::SetSize(w, h);
    Log::Info(std::string("#Window# ") + (offscreen ? "offscreen " : "") + std::to_string(w) + "x" + std::to_string(h) +
              ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", GL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

void Window::Destroy() {
    if (context) {
        // Runs while the context still exists, so that GL calls made during the shutdown have
        // something to act on. The context goes next and its window after it.
        RenderPipeline::Shutdown();
        GlContext::SetCurrent(false);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlStarted = false;
    }
}

void Window::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
}

std::vector<std::uint8_t> Window::ReadBackBuffer(int& w, int& h) const {
    DrawableSize(w, h);
    // Four bytes per pixel, so 540x960 takes 2,073,600 bytes. Without a context the zeroed pixels
    // are returned as they are.
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    if (!context || w <= 0 || h <= 0) return px;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must be packed tightly to fit px. With an alignment of 8 left over from elsewhere, a
    // 5-pixel row would take 24 bytes instead of 20.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

void Window::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}
