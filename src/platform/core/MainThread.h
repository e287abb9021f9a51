#pragma once
#include <functional>

// The one way work finished on another thread (slicer jobs, HTTP, resource loads) comes back:
// Post queues a function; the engine's loop runs everything queued once a frame, on the main
// thread, in posting order. Post is safe from any thread.
class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs what was queued before this call; work posted while running waits for the next call.
    // Returns how many functions ran.
    static int RunPending();
    static int PendingCount();
};
