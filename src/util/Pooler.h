#pragma once
#include "util/IPoolable.h"
#include "util/PoolTracker.h"
#include "util/TypeNames.h"

#include <concepts>
#include <memory>
#include <ranges>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

class Transform;

namespace Quillfen::Utils {

class PoolerPart;

template <typename T>
concept PoolableType = std::derived_from<T, IPoolable>;

// The registry of pool holders (PoolerPart). Callers spawn and give back through it only: it finds
// the first registered holder that has the key and forwards. Main thread only.
class Pooler {
public:
    // Design-time data of a holder; not read at run time.
    struct SearchPath {
        std::string path;
        bool releaseBuild = false;
        bool isResource = false;
    };

    // A set of pooled instances to give back together.
    class PoolableCache {
    public:
        void AddPoolable(IPoolable* item);
        void RemovePoolable(IPoolable* item);
        // Gives back every item, then drops the set.
        void Destroy();
        // In the order they were added; null before the first add.
        const std::vector<IPoolable*>* Items() const { return items.get(); }

    private:
        std::unique_ptr<std::vector<IPoolable*>> items;
    };

    static void RegisterPooler(PoolerPart* pooler);
    static void UnregisterPooler(PoolerPart* pooler);

    // By type the key is the class name without namespaces, so such templates are named after
    // their class.
    template <PoolableType T>
    static bool Contains() {
        return Contains(TypeNames::Simple<T>());
    }
    static bool Contains(const std::string& key);

    // Hands out an instance placed under `parent` (the scene root when null) at zero position,
    // identity rotation and unit scale, activated last. Null, with a warning, when no holder has the
    // key or no instance can be made.
    template <PoolableType T>
    static T* Spawn(Transform* parent = nullptr, PoolTracker tracker = {}) {
        return Spawn<T>(TypeNames::Simple<T>(), parent, std::move(tracker));
    }
    template <PoolableType T>
    static T* Spawn(const std::string& key, Transform* parent = nullptr, PoolTracker tracker = {}) {
        return dynamic_cast<T*>(SpawnItem(key, parent, std::move(tracker), &IsA<T>, TypeNames::Full<T>()));
    }

    // The instance the next spawn would hand out, still idle.
    template <PoolableType T>
    static T* Peek() {
        return Peek<T>(TypeNames::Simple<T>());
    }
    template <PoolableType T>
    static T* Peek(const std::string& key) {
        return dynamic_cast<T*>(PeekItem(key));
    }

    // Gives an instance back to the holder of its key.
    static void Despawn(IPoolable* item);

    // Give back and clear in one step, for the fields of callers.

    // Each element of a sequence; the sequence itself is left as it is.
    template <std::ranges::input_range R>
    requires PoolableType<std::remove_pointer_t<std::ranges::range_value_t<R>>>
    static void DestroyPoolable(const R& items) {
        for (auto* item : Snapshot(items)) {
            if (item) item->Destroy();
        }
    }
    // Each element, then the set is cleared (elements may leave the set while being given back).
    template <PoolableType T>
    static void DestroyPoolable(std::unordered_set<T*>& items) {
        if (items.empty()) return;
        for (T* item : Snapshot(items)) item->Destroy();
        items.clear();
    }
    template <PoolableType T>
    static void DestroyPoolable(std::set<T*>& items) {
        if (items.empty()) return;
        for (T* item : Snapshot(items)) item->Destroy();
        items.clear();
    }
    // Each non-empty element by index, then the list is cleared.
    template <PoolableType T>
    static void DestroyPoolable(std::vector<T*>& items) {
        ForEachThenClear(items, [](T* item) { item->Destroy(); });
    }
    // As above, then the caller's pointer is emptied; an empty list stays where it is.
    template <PoolableType T>
    static void DestroyPoolable(std::vector<T*>*& items) {
        if (!items || items->empty()) return;
        DestroyPoolable(*items);
        items = nullptr;
    }
    // Gives the instance back and empties the caller's pointer.
    template <PoolableType T>
    static void DestroyPoolable(T*& item) {
        if (!item) return;
        T* held = std::exchange(item, nullptr);
        held->Destroy();
    }

    // The same through Remove().
    template <PoolableType T>
    static void RemovePoolable(std::vector<T*>& items) {
        ForEachThenClear(items, [](T* item) { item->Remove(); });
    }
    template <PoolableType T>
    static void RemovePoolable(T*& item) {
        if (!item) return;
        T* held = std::exchange(item, nullptr);
        held->Remove();
    }

    // Drops the loaded meshes, textures and template materials that no live object holds any more
    // (their GL objects go with them: textures at once, mesh buffers at the next drawn frame).
    // Destruction is queued, so call it after the engine has removed what ReleaseIdle destroyed.
    // Returns how many were dropped.
    static size_t UnloadUnusedAssets();

    // The holders in registration order (empty before the first registration); for tests.
    static std::vector<PoolerPart*> Poolers();

private:
    using TypeCheck = bool (*)(const IPoolable*);

    template <typename T>
    static bool IsA(const IPoolable* item) {
        return dynamic_cast<const T*>(item) != nullptr;
    }

    template <typename R>
    static auto Snapshot(const R& items) {
        using Item = std::ranges::range_value_t<R>;
        return std::vector<Item>(std::ranges::begin(items), std::ranges::end(items));
    }

    template <typename T, typename F>
    static void ForEachThenClear(std::vector<T*>& items, F give) {
        if (items.empty()) return;
        size_t count = items.size();
        // Elements that drop out of the list while being given back shorten the walk.
        for (size_t i = 0; i < count && i < items.size(); ++i) {
            if (T* item = items[i]) give(item);
        }
        items.clear();
    }

    static IPoolable* SpawnItem(const std::string& key, Transform* parent, PoolTracker tracker, TypeCheck accepts,
                                const std::string& typeName);
    static IPoolable* PeekItem(const std::string& key);
    static PoolerPart* Find(const std::string& key);

    friend class PoolerPart;
};

}  // namespace Quillfen::Utils
