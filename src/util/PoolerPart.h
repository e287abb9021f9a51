#pragma once
#include "platform/core/Component.h"
#include "util/Pool.h"
#include "util/PoolDefinition.h"
#include "util/Pooler.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Transform;

namespace Quillfen::Utils {

// A scene component that owns pools. Its scene object is the parent of every idle instance.
// At wake it registers with Pooler and builds a pool per definition, in order (the first
// definition of a key wins); when destroyed it unregisters and forgets its pools, whose idle
// instances go with its scene object. Give the definitions to the constructor, since waking
// happens inside AddComponent:
//   holder->AddComponent<PoolerPart>(std::vector<PoolDefinition>{{{}, bladeTemplate, "", 1, 3}});
//
// Resource pools: `resource` names a template (Templates) by its whole path, for example
// "Knives/Blade01"; the pool key is the part after the last separator. The template is built on
// first demand and kept inactive under the holder (it never wakes), and copies are made from it.
class PoolerPart : public Component {
public:
    PoolerPart() = default;
    explicit PoolerPart(std::vector<PoolDefinition> definitions, std::string poolerId = {})
        : id(std::move(poolerId)), PoolDefinitions(std::move(definitions)) {}
    ~PoolerPart() override;

    // Not read by the pooling code.
    std::string id;
    std::vector<PoolDefinition> PoolDefinitions;
    // Design-time data, not read at run time.
    std::vector<Pooler::SearchPath> searchPaths;
    std::vector<bool> EditorOpenStates;

    bool HasPoolKey(const std::string& key) const;
    // False when there is no key (no template and no resource) or the key is taken.
    bool CreatePool(IPoolable* template_, const std::string& resource, int startCount, int maxCount);
    // Declares a pool (at most 3 idle) for a template scene object.
    bool AddToPool(SceneObject* go);
    // Destroys the idle instances of a pool and forgets it.
    void DestroyPool(const std::string& key);
    // Destroys the idle instances of every pool whose key is not in `keep`, and the template a
    // pool loaded itself once none of its instances is out (the next demand loads it again).
    // The pools stay declared. Returns how many scene objects were queued for destruction; what
    // they alone held (meshes, textures, their GL objects) goes with Pooler::UnloadUnusedAssets
    // once the engine has removed them.
    size_t ReleaseIdle(const std::set<std::string>& keep);
    void Despawn(IPoolable* item);

    // By type the key is the namespace-qualified class name ("Quillfen::Utils::PoolableTimed").
    template <PoolableType T>
    T* Peek() {
        return Peek<T>(TypeNames::Full<T>());
    }
    template <PoolableType T>
    T* Peek(const std::string& key) {
        return dynamic_cast<T*>(PeekItem(key));
    }
    template <PoolableType T>
    T* Spawn(Transform* parent = nullptr, PoolTracker tracker = {}) {
        return Spawn<T>(TypeNames::Full<T>(), parent, std::move(tracker));
    }
    template <PoolableType T>
    T* Spawn(const std::string& key, Transform* parent = nullptr, PoolTracker tracker = {}) {
        return dynamic_cast<T*>(SpawnItem(key, parent, std::move(tracker), &IsA<T>, TypeNames::Full<T>()));
    }

    // A new idle instance of the pool, or null (with a warning) when none can be made.
    IPoolable* CreatePoolableObject(Pool& pool);
    // Unregisters and forgets every pool.
    void Destroy();

    // The live pool of a key, or null; for inspection.
    const Pool* FindPool(const std::string& key) const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class Pooler;
    using TypeCheck = bool (*)(const IPoolable*);

    template <typename T>
    static bool IsA(const IPoolable* item) {
        return dynamic_cast<const T*>(item) != nullptr;
    }

    IPoolable* SpawnItem(const std::string& key, Transform* parent, PoolTracker tracker, TypeCheck accepts,
                         const std::string& typeName);
    IPoolable* PeekItem(const std::string& key);
    // The head of the idle queue, making one when it is empty; stays in the queue.
    IPoolable* Head(Pool& pool);
    SceneObject& TemplateShelf();

    std::map<std::string, std::unique_ptr<Pool>> pools;
    Ref<SceneObject> shelf;
};

}  // namespace Quillfen::Utils
