#pragma once
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;

// Touches and the back key, as a per-frame snapshot.
//
// Events (SDL, injected, replayed) are queued as they arrive and folded into the snapshot once a
// frame, in the engine's INPUT stage, before any update runs. Folding keeps every edge visible for
// a whole frame: a touch that goes down and up between two frames is BEGAN in one frame and ENDED
// in the next, and moves that arrive in the frame of a touch-down show as MOVED in the frame after.
//
// Streams: the held left mouse button is one touch, each finger another. Mouse events that SDL
// synthesises from fingers and finger events it synthesises from the mouse are dropped, so one
// physical contact never shows twice. With multi-touch off (the game's setting) only the first
// contact is tracked; others are ignored until they lift.
//
// Coordinates are window pixels with the origin at the top left and y down, as SDL reports them
// (and as the record files store them). The camera's screen-to-world rays take pixels from the
// bottom left, y up: convert with ToBottomLeft.
class Input {
public:
    static int TouchCount();
    // The touch at `index` in touch-down order; a default Touch for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // The back key (Escape, Android back) went down this frame. Several presses between two
    // frames are reported one frame each.
    static bool BackPressed();

    // The interface layer answers whether a screen point (top-left pixels) lies over one of its
    // elements. Without a hook nothing is over the interface.
    static void SetUiHitTest(std::function<bool(glm::vec2)> hitTest);
    static bool IsOverUi(glm::vec2 position);

    // The size ToBottomLeft flips in. Unset (or 0), it is the size of the window the pointer
    // events come from; the window's size-change events set it too.
    static void SetScreenSize(int width, int height);
    static glm::ivec2 ScreenSize();
    // (x, screen height - y).
    static glm::vec2 ToBottomLeft(glm::vec2 topLeft);

    // Feeds one SDL event; true when it was an input event Input took (touch, mouse, back key,
    // focus or window size). The app shell calls this for every polled event.
    static bool HandleSdlEvent(const SDL_Event& event);

    // Folds the queued events into this frame's snapshot. The INPUT stage does this on its own;
    // a shell that calls BeginFrame takes the per-frame fold over from the stage for the rest of
    // the run and must call it once a frame, after feeding the frame's events. Most shells don't.
    static void BeginFrame();

    // Queues a contact change as if it came from a device (tests, tools). STATIONARY queues nothing.
    static void InjectTouch(TouchPhase phase, float x, float y, int fingerId = 0);
    static void InjectBack();

    // Writes each frame's touch changes to `path` as JSON lines (InputRecorder). False when the
    // file cannot be opened (logged).
    static bool StartRecording(const std::filesystem::path& path);
    static void StopRecording();
    static bool IsRecording();
    // Plays the touches of a recorded file back frame by frame (InputReplayer). Live and injected
    // touches are ignored until the replay has run out. False when the file cannot be read (logged).
    static bool StartReplay(const std::filesystem::path& path);
    static void StopReplay();
    static bool IsReplaying();

    // Takes "--record FILE" and "--replay FILE" out of the command line and starts them; other
    // arguments are left for the caller. False when an option misses its file or the file fails.
    static bool ApplyCommandLine(std::vector<std::string>& args);

    // Drops every touch, queued event, hook, recording and replay; multi-touch back on (tests).
    static void Reset();
};
