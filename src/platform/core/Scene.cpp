/*
 * Keeps the registered builders, the active and persistent scenes and one pending load in a single
 * shared state. LoadScene only records a name; ProcessPendingLoad later hands it to
 * LoadSceneImmediate, which empties the old scene, installs a new one, runs its builder and then
 * raises the loaded event.
 */
#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <map>

namespace {

struct SceneState {
    std::map<std::string, Scene::Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pendingLoad;
    bool hasPending = false;
    Event<Scene&> onLoaded;
};

// Built on first use, so builders can be registered from static initialisers in whatever order
// they run.
SceneState& State() {
    static SceneState state;
    return state;
}

SceneObject* FindIn(Transform* t, const std::string& name) {
    if (t->GetSceneObject().Name() == name) return &t->GetSceneObject();
    for (Transform* c : t->Children()) {
        if (auto* found = FindIn(c, name)) return found;
    }
    return nullptr;
}

}  // namespace

Scene::~Scene() {
    DestroyAllRoots();
}

void Scene::DestroyAllRoots() {
    // Run every hook before freeing anything, so a hook may still look at its neighbours.
    auto order = rootOrder;
    // Walks a copy because DestroyImmediate erases each root from rootOrder.
    for (Transform* t : order) SceneObject::DestroyImmediate(&t->GetSceneObject());
    rootOrder.clear();
    roots.clear();
}

// With roots A (child X) and X, looking for X returns A's child, as A's subtree is searched first.
// Inactive objects match too.
SceneObject* Scene::Find(const std::string& objectName) const {
    for (Transform* t : rootOrder) {
        if (auto* found = FindIn(t, objectName)) return found;
    }
    return nullptr;
}

void Scene::Register(const std::string& sceneName, Builder builder) {
    State().builders[sceneName] = std::move(builder);
}

bool Scene::IsRegistered(const std::string& sceneName) {
    return State().builders.count(sceneName) > 0;
}

bool Scene::LoadScene(const std::string& sceneName) {
    auto& s = State();
    if (!s.builders.count(sceneName)) {
        Log::Error("#Scene# No scene named " + sceneName);
        return false;
    }
    // A second request before the load replaces the first; an unknown name leaves the earlier
    // request standing.
    s.pendingLoad = sceneName;
    s.hasPending = true;
    return true;
}

bool Scene::LoadSceneImmediate(const std::string& sceneName) {
    auto& s = State();
    auto it = s.builders.find(sceneName);
    if (it == s.builders.end()) {
        Log::Error("#Scene# No scene named " + sceneName);
        return false;
    }
    if (s.active) s.active->DestroyAllRoots();
    s.active = std::make_unique<Scene>(sceneName);
    // The new scene is already active here, so objects the builder creates without a parent become
    // its roots.
    it->second(*s.active);
    s.onLoaded.Raise(*s.active);
    return true;
}

Scene& Scene::Active() {
    auto& s = State();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled");
    return *s.active;
}

Scene& Scene::Persistent() {
    auto& s = State();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return *s.persistent;
}

Event<Scene&>& Scene::OnSceneLoaded() {
    return State().onLoaded;
}

void Scene::ProcessPendingLoad() {
    auto& s = State();
    if (!s.hasPending) return;
    // Cleared before loading, so a load requested by the builder is kept for the next call.
    s.hasPending = false;
    LoadSceneImmediate(s.pendingLoad);
}

// Builders and event subscribers survive; only scenes, their objects and the pending request go.
void Scene::ResetAll() {
    auto& s = State();
    s.hasPending = false;
    if (s.active) s.active->DestroyAllRoots();
    if (s.persistent) s.persistent->DestroyAllRoots();
    s.active.reset();
    s.persistent.reset();
}
