/*
 * Implements the scene tree: ownership, activation and teardown of objects and their components.
 * Each object sits in two lists of its parent or scene: a raw Transform list that gives sibling
 * order and a unique_ptr list that owns it, and creating, moving or removing an object must update
 * both. Activation changes and teardown walk the subtree and call component hooks, with `awoken`
 * and `liveEnabled` recording which hooks have run so that they stay paired. Teardown runs the
 * hooks first and frees the memory afterwards.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"

#include <algorithm>

SceneObject::SceneObject(std::string objectName, Scene* inScene) : name(std::move(objectName)), scene(inScene) {}

// Calls no hooks itself; OnDisable and OnDestroy come from RunDestroyHooks, which has to run
// earlier.
SceneObject::~SceneObject() {
    // Children first, so no child outlives the transform it points at.
    ownedChildren.clear();
    components.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    Scene* scene = parent ? parent->scene : &Scene::Active();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), scene));
    SceneObject* raw = object.get();
    if (parent) {
        raw->transform.parent = &parent->transform;
        parent->transform.children.push_back(&raw->transform);
        parent->ownedChildren.push_back(std::move(object));
        // A child starts on its parent's layer, but later changes to the parent's layer reach it
        // only through SetLayerRecursively.
        raw->layer = parent->layer;
    } else {
        scene->rootOrder.push_back(&raw->transform);
        scene->roots.push_back(std::move(object));
    }
    return raw;
}

SceneObject* SceneObject::Instantiate(const SceneObject& original, SceneObject* parent) {
    if (original.templateName.empty()) return nullptr;
    SceneObject* copy = Templates::Instantiate(original.templateName, parent);
    if (!copy) return nullptr;
    // Only the name and local placement are taken from the original; the rest is as
    // Templates::Instantiate built it, so later changes to the original, such as its tag, are not
    // copied here.
    copy->SetName(original.name);
    copy->transform.localPosition = original.transform.localPosition;
    copy->transform.localRotation = original.transform.localRotation;
    copy->transform.localScale = original.transform.localScale;
    return copy;
}

void SceneObject::Destroy(SceneObject* object) {
    // The flag keeps an object from being queued twice.
    if (!object || object->destroyQueued) return;
    object->destroyQueued = true;
    Engine::QueueDestroy(object);
}

void SceneObject::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    object->destroyQueued = true;
    object->RunDestroyHooks();
    // Hooks may have reparented or destroyed it already; look it up where it is now.
    auto take = [object](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [object](auto& p) { return p.get() == object; });
        if (it == list.end()) return std::unique_ptr<SceneObject>();
        auto owned = std::move(*it);
        list.erase(it);
        return owned;
    };
    // Holds the object until the function returns, so it is freed only after it has left both
    // lists.
    std::unique_ptr<SceneObject> owned;
    if (Transform* p = object->transform.parent) {
        auto& sib = p->children;
        sib.erase(std::remove(sib.begin(), sib.end(), &object->transform), sib.end());
        owned = take(p->owner.ownedChildren);
    } else if (object->scene) {
        auto& order = object->scene->rootOrder;
        order.erase(std::remove(order.begin(), order.end(), &object->transform), order.end());
        owned = take(object->scene->roots);
    }
}

void SceneObject::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Only roots can change scene by themselves, so a child is first detached from its parent.
    if (object->transform.parent) object->transform.SetParent(nullptr, true);
    Scene& target = Scene::Persistent();
    if (object->scene == &target) return;
    Scene* from = object->scene;
    auto& order = from->rootOrder;
    order.erase(std::remove(order.begin(), order.end(), &object->transform), order.end());
    auto it = std::find_if(from->roots.begin(), from->roots.end(), [object](auto& p) { return p.get() == object; });
    if (it == from->roots.end()) return;
    auto owned = std::move(*it);
    from->roots.erase(it);
    target.rootOrder.push_back(&object->transform);
    target.roots.push_back(std::move(owned));
    // Descendants still point at the old scene and need the new one too. Activation does not
    // change, so no hooks run.
    object->SetSceneRecursive(&target);
}

void SceneObject::SetLayerRecursively(int value) {
    layer = value;
    for (Transform* c : transform.children) c->owner.SetLayerRecursively(value);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->Parent()) {
        if (!o->activeSelf) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) return;
    bool was = ActiveInHierarchy();
    activeSelf = active;
    // Hooks run only if the effective state flips. Switching on a child under an inactive parent
    // gives false before and after, so nothing runs until the parent is activated.
    if (was != ActiveInHierarchy()) PropagateActivation(was);
}

SceneObject* SceneObject::Parent() const {
    return transform.parent ? &transform.parent->owner : nullptr;
}

// Call only after the effective state has flipped; `wasActive` is the state before the change, and
// the new one is taken as its opposite.
void SceneObject::PropagateActivation(bool wasActive) {
    bool now = !wasActive;
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyQueued) continue;
        if (now) {
            if (!c->awoken) {
                // Set before the call, so a nested activation from inside Awake does not run it
                // again.
                c->awoken = true;
                c->Awake();
            }
            // Checked again because Awake may have deactivated the object or already enabled the
            // component.
            if (c->enabled && !c->liveEnabled && ActiveInHierarchy()) {
                // Marked and registered before OnEnable, so if that hook deactivates the object,
                // the component is unregistered and gets its OnDisable.
                c->liveEnabled = true;
                Engine::RegisterLive(c);
                c->OnEnable();
            }
        } else {
            c->StopAllRoutines();
            if (c->liveEnabled) {
                c->liveEnabled = false;
                Engine::UnregisterLive(c);
                c->OnDisable();
            }
        }
    }
    for (size_t i = 0; i < transform.children.size(); ++i) {
        SceneObject& child = transform.children[i]->owner;
        // A child that is itself switched off was inactive before and stays so; its whole subtree
        // is skipped.
        if (child.activeSelf) child.PropagateActivation(wasActive);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = this;
    // Stored before Awake, so GetComponent called in that hook already finds it. On an inactive
    // object Awake waits for the first activation in PropagateActivation.
    components.push_back(std::move(component));
    if (ActiveInHierarchy()) {
        c->awoken = true;
        c->Awake();
        if (c->enabled && !c->liveEnabled && !c->destroyQueued) {
            c->liveEnabled = true;
            Engine::RegisterLive(c);
            c->OnEnable();
        }
    }
}

// Reparents by taking ownership out of the old list, holding it in `owned`, and appending to the
// new one, so the object becomes the last sibling. A null parent makes it a root of the scene it
// is already in. Unlike Create, this leaves the layer unchanged.
void SceneObject::MoveUnder(SceneObject* newParent) {
    bool was = ActiveInHierarchy();
    std::unique_ptr<SceneObject> owned;
    auto take = [this](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        if (it == list.end()) return std::unique_ptr<SceneObject>();
        auto o = std::move(*it);
        list.erase(it);
        return o;
    };
    if (transform.parent) {
        auto& sib = transform.parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), &transform), sib.end());
        owned = take(transform.parent->owner.ownedChildren);
    } else if (scene) {
        auto& order = scene->rootOrder;
        order.erase(std::remove(order.begin(), order.end(), &transform), order.end());
        owned = take(scene->roots);
    }
    if (!owned) return;
    if (newParent) {
        transform.parent = &newParent->transform;
        newParent->transform.children.push_back(&transform);
        newParent->ownedChildren.push_back(std::move(owned));
        if (newParent->scene != scene) SetSceneRecursive(newParent->scene);
    } else {
        transform.parent = nullptr;
        Scene* target = scene ? scene : &Scene::Active();
        target->rootOrder.push_back(&transform);
        target->roots.push_back(std::move(owned));
    }
    // Moving a switched-on object from an inactive parent to an active one turns false into true
    // and enables its components; between two active parents no hooks run.
    if (was != ActiveInHierarchy()) PropagateActivation(was);
}

// Gives the order list only. Reordering it leaves the owning list as it was, so owners must be
// looked up by pointer, not by sibling index.
std::vector<Transform*>& SceneObject::SiblingList() {
    if (transform.parent) return transform.parent->children;
    return scene->rootOrder;
}

void SceneObject::SetSceneRecursive(Scene* s) {
    scene = s;
    for (Transform* c : transform.children) c->owner.SetSceneRecursive(s);
}

// Descendants get their hooks before this object's own components. Nothing is freed here, so a
// hook can still reach the rest of the subtree.
void SceneObject::RunDestroyHooks() {
    for (size_t i = 0; i < transform.children.size(); ++i) {
        SceneObject& child = transform.children[i]->owner;
        child.destroyQueued = true;
        child.RunDestroyHooks();
    }
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        c->destroyQueued = true;
        c->StopAllRoutines();
        if (c->liveEnabled) {
            c->liveEnabled = false;
            Engine::UnregisterLive(c);
            c->OnDisable();
        }
        // A component that was never awoken gets no OnDestroy; clearing the flag first keeps a
        // repeated pass from calling it twice.
        if (c->awoken) {
            c->awoken = false;
            c->OnDestroy();
        }
    }
}

// Removes one component and leaves the object in place; a component not in this object's list is
// ignored. The final erase frees it, so `c` must not be used afterwards.
void SceneObject::DestroyComponentNow(Component* c) {
    auto it = std::find_if(components.begin(), components.end(), [c](auto& p) { return p.get() == c; });
    if (it == components.end()) return;
    c->StopAllRoutines();
    if (c->liveEnabled) {
        c->liveEnabled = false;
        Engine::UnregisterLive(c);
        c->OnDisable();
    }
    if (c->awoken) c->OnDestroy();
    // Hooks may have changed the list; find it again.
    it = std::find_if(components.begin(), components.end(), [c](auto& p) { return p.get() == c; });
    if (it != components.end()) components.erase(it);
}
