#pragma once
#include <functional>

class Component;
class SceneObject;

// Points of the frame where other engine parts plug in (input, tweens, physics, rendering).
enum class FrameStage { INPUT, TWEENS, PHYSICS, RENDER };

// The frame loop. One frame, in this order:
//   clocks -> INPUT -> main-thread queue -> Start -> Update -> routines -> TWEENS -> LateUpdate
//   -> PHYSICS -> end-of-frame routines -> queued destruction -> pending scene load -> RENDER
// Headless runs and tests call Step with a fixed frame time; the app shell calls it with the
// measured time.
class Engine {
public:
    static void Step(float realSeconds);
    static void RunFrames(int frames, float frameSeconds = 1.0f / 60.0f);

    // A stage of this engine run: Reset drops it.
    static int AddStage(FrameStage stage, std::function<void()> work);
    static void RemoveStage(int id);
    // A stage of an engine-wide system (tweens, physics, input, rendering): it survives Reset,
    // which instead calls `reset` so the system drops its own state. Registered once per process,
    // typically from a function-local static.
    static void AddSystem(FrameStage stage, std::function<void()> work, std::function<void()> reset = {});

    // Destroys every scene, routine and run stage and resets every system: back to a clean
    // engine (shutdown, tests).
    static void Reset();

    // Queues that SceneObject and Component use; not for game code.
    static void QueueDestroy(SceneObject* object);
    static void QueueDestroy(Component* component);
    static void RegisterLive(Component* component);
    static void UnregisterLive(Component* component);
    static void FlushDestroyQueue();
};
