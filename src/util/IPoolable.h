#pragma once
#include "util/PoolTracker.h"

#include <string>

class SceneObject;

namespace Quillfen::Utils {

// A scene component that lives in a pool (Pooler): idle in its pool, or handed out until it gives
// itself back with Destroy(). Implemented by Poolable and PoolableUI.
class IPoolable {
public:
    virtual ~IPoolable() = default;

    // The key of the pool that made the instance; set when the pool creates it.
    virtual const std::string& PoolKey() const = 0;
    virtual void SetPoolKey(std::string key) = 0;
    // True while the instance is idle in its pool.
    virtual bool IsPooled() const = 0;
    virtual void SetIsPooled(bool pooled) = 0;
    virtual SceneObject& GetSceneObject() const = 0;
    // The scene object's name: the pool key when the instance serves as a template.
    virtual const std::string& Name() const = 0;
    // Gives the instance back to its pool.
    virtual void Destroy() = 0;
    // The same as Destroy(), through the most derived Destroy().
    virtual void Remove() = 0;
    // Stores the tracker and calls it at once with (this, true).
    virtual void SetTracker(PoolTracker tracker) = 0;

    // "name (Type)", for log lines.
    virtual std::string ToString() const = 0;
};

}  // namespace Quillfen::Utils
