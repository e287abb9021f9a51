/*
 * Keeps a component's enabled flag, its place in the engine's frame lists and its enable hooks in
 * step, and passes routine and destroy requests on. liveEnabled, not enabled, says whether the
 * component takes part in frames.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

Component::~Component() {
    RoutineScheduler::StopAll(this);
    // The engine's lists hold raw pointers, so a live component must leave them before its memory
    // goes.
    if (liveEnabled) Engine::UnregisterLive(this);
}

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

std::string Component::TypeName() const {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : typeid(*this).name();
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!owner || destroyQueued || !owner->ActiveInHierarchy()) return;
    if (value && !liveEnabled) {
        // Set before the hook, so an OnEnable that disables its own component gets its matching
        // OnDisable.
        liveEnabled = true;
        Engine::RegisterLive(this);
        OnEnable();
    } else if (!value && liveEnabled) {
        liveEnabled = false;
        Engine::UnregisterLive(this);
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return liveEnabled;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Like an inactive object, a queued-for-destruction one starts nothing.
    if (!owner || destroyQueued || !owner->ActiveInHierarchy()) return {};
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    RoutineScheduler::StopAll(this);
}

void Component::Destroy(Component* component) {
    if (!component || component->destroyQueued) return;
    // Set at once, so a second call queues nothing and later SetEnabled calls run no hooks.
    component->destroyQueued = true;
    Engine::QueueDestroy(component);
}
