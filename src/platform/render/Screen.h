#pragma once

// Size of the default framebuffer in pixels (the window's drawable, high-DPI aware). The app
// shell writes it; cameras without a target texture read it.
class Screen {
public:
    static int Width() { return width; }
    static int Height() { return height; }
    static void SetSize(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }

private:
    static inline int width = 540;
    static inline int height = 960;
};
