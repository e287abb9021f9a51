#pragma once
#include <cstddef>

// Draws every canvas over the frame, after the world cameras: one vertex stream per frame, cut
// into as few draws as the textures allow (the glyph atlas and up to four pictures per draw;
// masks clip per vertex and cost no draw).
class UiRenderer {
public:
    static constexpr int TEXTURE_SLOTS = 4;

    // Registers the render stage; safe to call again.
    static void Install();
    // Lays out and draws every canvas into the default framebuffer. Without a context it still
    // lays out and batches, so the statistics hold in CPU-only runs.
    static void Render();
    static void Shutdown();

    struct Stats {
        int drawCalls = 0;
        size_t vertices = 0;
        size_t triangles = 0;
        int graphics = 0;
    };
    static const Stats& LastStats();
};
