#pragma once
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string>

class SceneObject;
class Transform;

// A behaviour attached to a SceneObject. Lifecycle, in order:
//  Awake      once, when the object is first active in the hierarchy; sibling components added
//             later in the same call chain may not exist yet.
//  OnEnable   each time it becomes enabled and active in the hierarchy (right after Awake).
//  Start      once, before its first Update; by then every sibling exists and has woken.
//  Update     every frame while enabled and active (only if the class overrides it).
//  LateUpdate every frame after all Updates, routines and tweens (only if overridden).
//  OnDisable  when disabled, deactivated, or before OnDestroy.
//  OnDestroy  once, when the object or component is removed at the end of the frame.
// Deactivating the object stops the component's routines.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& GetSceneObject() const { return *owner; }
    Transform& GetTransform() const;
    // The class name without namespaces, for log prefixes and pool keys.
    std::string TypeName() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it then advances on the engine's frames
    // until it ends, is stopped, or this component is destroyed or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Queues this component alone for removal at the end of the frame.
    static void Destroy(Component* component);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool liveEnabled = false;  // OnEnable ran without a matching OnDisable
    bool destroyQueued = false;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
};
