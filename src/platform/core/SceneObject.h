#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class Scene;

// A node of a scene: name, active flag, layer, a Transform and components.
// Parents own their children and components; a root is owned by its Scene.
// Destroy() only marks and queues; the engine removes queued objects at one point of the frame
// (Engine::Step), so pointers stay valid until then. Hold Ref<T> across frames.
class SceneObject : public Object {
public:
    // Creates an active object under `parent`, or as a root of the active scene.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // Builds a fresh copy of `original` from the template it was made from (Templates), keeping
    // its name and local placement; null when it was not made from a template.
    static SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    static void Destroy(SceneObject* object);
    // Removes at once, running OnDisable/OnDestroy; for tools and tests, never during iteration.
    static void DestroyImmediate(SceneObject* object);
    // Moves a root to the scene that survives scene loads.
    static void DontDestroyOnLoad(SceneObject* object);

    ~SceneObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }
    // Sets the layer of this object and every descendant.
    void SetLayerRecursively(int value);
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyQueued; }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    SceneObject* Parent() const;
    Scene* GetScene() const { return scene; }

    // The template this object was built from ("" when built by hand).
    const std::string& TemplateName() const { return templateName; }
    void SetTemplateName(std::string value) { templateName = std::move(value); }

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        // Per-frame work is opt-in by overriding: a component without Update costs nothing per frame.
        raw->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        raw->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        Attach(std::move(c));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components) {
            if (c->destroyQueued) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued) out.push_back(t);
        }
        return out;
    }

    // This object and its descendants, depth first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy()) {
            if (auto* t = GetComponent<T>()) return t;
        }
        for (Transform* child : transform.Children()) {
            if (auto* t = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->Parent()) {
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Engine;

    SceneObject(std::string name, Scene* scene);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || ActiveInHierarchy()) {
            for (T* t : GetComponents<T>()) out.push_back(t);
        }
        for (Transform* child : transform.Children()) {
            child->GetSceneObject().CollectInChildren<T>(out, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    void MoveUnder(SceneObject* newParent);
    std::vector<Transform*>& SiblingList();
    void PropagateActivation(bool wasActive);
    void SetSceneRecursive(Scene* s);
    void RunDestroyHooks();
    void DestroyComponentNow(Component* c);

    std::string name;
    std::string tag;
    std::string templateName;
    int layer = 0;
    bool activeSelf = true;
    bool destroyQueued = false;
    Scene* scene = nullptr;
    Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<SceneObject>> ownedChildren;
};
