/*
 * Runs the frame loop over process-wide state: lists of live components, plug-in work per stage,
 * and destroy queues. Components enter and leave the lists through RegisterLive and
 * UnregisterLive, possibly from a hook called by a pass over the same list. So the passes go by
 * index, removal leaves a null hole, and Compact closes the holes after the pass. Queued
 * destruction is carried out late in the frame, after the component passes.
 */
#include "platform/core/Engine.h"

#include "platform/core/Component.h"
#include "platform/core/MainThread.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct StageEntry {
    int id;
    FrameStage stage;
    std::function<void()> work;
};

struct SystemEntry {
    FrameStage stage;
    std::function<void()> work;
    std::function<void()> reset;
};

struct EngineState {
    std::vector<SystemEntry> systems;
    std::vector<StageEntry> stages;
    int nextStage = 1;
    // Live lists hold null holes while iterated; compacted after each pass.
    std::vector<Component*> updates;
    std::vector<Component*> lateUpdates;
    std::vector<Component*> starts;
    std::vector<Ref<SceneObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
};

EngineState& State() {
    static EngineState state;
    return state;
}

void RunStage(FrameStage stage) {
    for (size_t i = 0; i < State().systems.size(); ++i) {
        if (State().systems[i].stage == stage) State().systems[i].work();
    }
    // Stages added during a run start next frame.
    auto entries = State().stages;
    // This loops over the copy, so a stage removed by an earlier one still runs in this pass.
    for (auto& e : entries) {
        if (e.stage == stage) e.work();
    }
}

void Compact(std::vector<Component*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// Nulls the slot instead of shifting the rest, which would make a pass in progress skip the next
// component.
void Erase(std::vector<Component*>& list, Component* c) {
    for (auto& p : list) {
        if (p == c) p = nullptr;
    }
}

}  // namespace

void Engine::Step(float realSeconds) {
    auto& s = State();
    Time::BeginFrame(realSeconds);
    RunStage(FrameStage::INPUT);
    MainThread::RunPending();

    // The size is read again each turn, so a component enabled by another's Start gets its own
    // Start in this frame.
    for (size_t i = 0; i < s.starts.size(); ++i) {
        Component* c = s.starts[i];
        s.starts[i] = nullptr;
        if (c && !c->started && c->liveEnabled) {
            c->started = true;
            c->Start();
        }
    }
    Compact(s.starts);

    for (size_t i = 0; i < s.updates.size(); ++i) {
        // A component first enabled during this pass is already in the list but has not started,
        // so it waits for the next frame's Start pass.
        if (Component* c = s.updates[i]; c && c->started) c->Update();
    }
    Compact(s.updates);

    RoutineScheduler::Tick(false);
    RunStage(FrameStage::TWEENS);

    for (size_t i = 0; i < s.lateUpdates.size(); ++i) {
        if (Component* c = s.lateUpdates[i]; c && c->started) c->LateUpdate();
    }
    Compact(s.lateUpdates);

    RunStage(FrameStage::PHYSICS);
    RoutineScheduler::Tick(true);
    FlushDestroyQueue();
    Scene::ProcessPendingLoad();
    RunStage(FrameStage::RENDER);
}

void Engine::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

int Engine::AddStage(FrameStage stage, std::function<void()> work) {
    auto& s = State();
    // Ids are not reused, even after Reset, so an id kept from an earlier run removes nothing.
    int id = s.nextStage++;
    s.stages.push_back({id, stage, std::move(work)});
    return id;
}

void Engine::AddSystem(FrameStage stage, std::function<void()> work, std::function<void()> reset) {
    State().systems.push_back({stage, std::move(work), std::move(reset)});
}

void Engine::RemoveStage(int id) {
    auto& st = State().stages;
    st.erase(std::remove_if(st.begin(), st.end(), [id](const StageEntry& e) { return e.id == id; }), st.end());
}

void Engine::Reset() {
    Scene::ResetAll();
    RoutineScheduler::Clear();
    auto& s = State();
    s.destroyObjects.clear();
    s.destroyComponents.clear();
    s.updates.clear();
    s.lateUpdates.clear();
    s.starts.clear();
    // Stages belong to the engine run: a test's stage must not reach into the next test.
    s.stages.clear();
    // Pending work may queue more, so the queue is run until a pass reports nothing done.
    while (MainThread::RunPending() > 0) {
    }
    for (size_t i = 0; i < s.systems.size(); ++i) {
        if (s.systems[i].reset) s.systems[i].reset();
    }
    Time::Reset();
}

void Engine::QueueDestroy(SceneObject* object) {
    State().destroyObjects.emplace_back(object);
}

void Engine::QueueDestroy(Component* component) {
    State().destroyComponents.emplace_back(component);
}

void Engine::RegisterLive(Component* c) {
    auto& s = State();
    if (c->hasUpdate) s.updates.push_back(c);
    if (c->hasLateUpdate) s.lateUpdates.push_back(c);
    // Start runs once in a component's life, so one that is enabled again later is not queued for
    // it.
    if (!c->started) s.starts.push_back(c);
}

void Engine::UnregisterLive(Component* c) {
    auto& s = State();
    Erase(s.updates, c);
    Erase(s.lateUpdates, c);
    Erase(s.starts, c);
}

void Engine::FlushDestroyQueue() {
    auto& s = State();
    // Destruction hooks may queue more; keep flushing until quiet.
    while (!s.destroyComponents.empty() || !s.destroyObjects.empty()) {
        // Moving the queue out lets hooks add to an empty one, which the loop picks up in its next
        // round. Components go before objects, and an entry whose Ref yields null is skipped.
        auto components = std::move(s.destroyComponents);
        s.destroyComponents.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) c->owner->DestroyComponentNow(c);
        }
        auto objects = std::move(s.destroyObjects);
        s.destroyObjects.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) SceneObject::DestroyImmediate(o);
        }
    }
}
