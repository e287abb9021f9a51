#pragma once
#include "platform/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SceneObject;
class Transform;

// A named set of root objects. Scenes are built by registered builders: loading a scene by name
// destroys the objects of the active scene (not those moved to the persistent scene) and runs
// the builder. Loads requested during a frame happen at its end.
class Scene {
public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    const std::vector<Transform*>& Roots() const { return rootOrder; }
    // First object with that name, depth first from the roots; null when none.
    SceneObject* Find(const std::string& objectName) const;

    using Builder = std::function<void(Scene&)>;
    static void Register(const std::string& sceneName, Builder builder);
    static bool IsRegistered(const std::string& sceneName);
    // Requests a load at the end of the current frame; false for an unknown name.
    static bool LoadScene(const std::string& sceneName);
    // Loads now; for start-up and tests, never from inside a frame's update.
    static bool LoadSceneImmediate(const std::string& sceneName);

    static Scene& Active();
    static Scene& Persistent();
    // Raised after a scene's builder ran.
    static Event<Scene&>& OnSceneLoaded();

    // Engine: performs a requested load, if any.
    static void ProcessPendingLoad();
    // Engine: destroys every scene and object (shutdown, tests).
    static void ResetAll();

private:
    friend class SceneObject;
    friend class Transform;

    void DestroyAllRoots();

    std::string name;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<Transform*> rootOrder;
};
