#pragma once
#include "platform/app/FrameTimeMeter.h"
#include "platform/core/Object.h"

class SceneObject;
class Text;

// The frame-time display of --show-fps: the median and worst frame time of the last second in
// the window's top left corner, over every other canvas, and a summary line in the log every
// ten seconds. Its canvas lives on a scene object kept across scene loads; one that goes anyway
// (an engine reset) is made again on the next frame.
class FrameTimeDisplay {
public:
    static constexpr double REFRESH_SECONDS = 0.25;  // the text changes at most this often: readable, and cheap
    static constexpr int SORTING_ORDER = 32000;

    // After every frame: its length (the work of the frame, without the wait for the next one).
    void Frame(double nowSeconds, double frameMs);
    const FrameTimeMeter& Meter() const { return meter; }
    // The text shown; empty until the first refresh.
    std::string Shown() const;

private:
    Text* EnsureText();

    FrameTimeMeter meter;
    Ref<SceneObject> root;
    Ref<Text> text;
    double lastRefresh = -1.0;
};
