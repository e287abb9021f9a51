#pragma once

// Whether a GL context is current on the main thread. GL objects are made lazily and freed only
// while a context exists, so textures and materials can live in code that never draws (CPU tests,
// tools) and outlive the window at shutdown without touching a dead context.
class GlContext {
public:
    static bool IsCurrent() { return current; }
    // The app shell's window calls this after making / before destroying its context.
    static void SetCurrent(bool value) { current = value; }
    // Bumped on each new context: GL names from an older one are stale.
    static unsigned Generation() { return generation; }
    static void NewGeneration() { ++generation; }

private:
    static inline bool current = false;
    static inline unsigned generation = 0;
};
