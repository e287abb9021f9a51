#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

// The SDL window with its OpenGL 3.3 core context. Offscreen (SDL's offscreen video driver over
// Mesa) it is the same code path without a visible window. One window per process.
class Window {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        bool offscreen = false;
        std::string title = "Paring";
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Chooses the offscreen driver when asked to or when there is no display; false with a log
    // line when no GL context can be made.
    bool Create(const Settings& settings);
    void Destroy();
    bool IsOpen() const { return context != nullptr; }
    bool IsOffscreen() const { return offscreen; }
    bool HasVSync() const { return vsync; }

    // Drawable size in pixels (differs from the window size on high-DPI screens).
    void DrawableSize(int& w, int& h) const;
    // The back buffer, bottom row first: read it before Swap (the front buffer reads black).
    std::vector<std::uint8_t> ReadBackBuffer(int& w, int& h) const;
    void Swap();
    SDL_Window* Handle() const { return window; }

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool offscreen = false;
    bool vsync = false;
    bool sdlStarted = false;
};
