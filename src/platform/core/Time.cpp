/*
 * Advances scaled and real clocks together; at scale 0.5, a 0.02 s frame adds 0.01 s of game time.
 */
#include "platform/core/Time.h"

void Time::BeginFrame(float realSeconds) {
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    unscaledDeltaTime = realSeconds;
    deltaTime = realSeconds * timeScale;
    realTime += realSeconds;
    gameTime += deltaTime;
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    gameTime = realTime = 0.0;
    frameCount = 0;
    timeScale = 1.0f;
}
