#pragma once

// The frame clocks. The engine's loop advances them once a frame, before any update runs.
// Game time is scaled by TimeScale (0 pauses it); real time is not.
class Time {
public:
    static float DeltaTime() { return deltaTime; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime; }
    static double GameTime() { return gameTime; }
    static double RealTime() { return realTime; }
    static long FrameCount() { return frameCount; }

    static float TimeScale() { return timeScale; }
    static void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }

    // Advances the clocks by one frame of `realSeconds`; the engine loop calls this.
    static void BeginFrame(float realSeconds);
    // Back to frame 0 with scale 1: tests and scene reloads in tests.
    static void Reset();

private:
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline double gameTime = 0.0;
    static inline double realTime = 0.0;
    static inline long frameCount = 0;
    static inline float timeScale = 1.0f;
};
