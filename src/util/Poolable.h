#pragma once
#include "platform/core/Component.h"
#include "util/IPoolable.h"
#include "util/PoolableState.h"

#include <string>
#include <string_view>

namespace Quillfen::Utils {

// Base of pooled three-dimensional scene objects. Subclasses that override Destroy() stop their
// own animations and give back what they spawned first, then call Poolable::Destroy().
class Poolable : public Component, public IPoolable {
public:
    const std::string& PoolKey() const override { return state.poolKey; }
    void SetPoolKey(std::string key) override { state.poolKey = std::move(key); }
    bool IsPooled() const override { return state.isPooled; }
    void SetIsPooled(bool pooled) override { state.isPooled = pooled; }
    SceneObject& GetSceneObject() const override { return Component::GetSceneObject(); }
    const std::string& Name() const override;
    void SetTracker(PoolTracker tracker) override { state.SetTracker(*this, std::move(tracker)); }
    void Remove() override { Destroy(); }
    // Tells the tracker, then gives the instance back to its pool.
    void Destroy() override { state.GiveBack(*this); }
    // "#" + class name + "# " + message.
    virtual void Log(std::string_view message);
    virtual void LogWarning(std::string_view message);

    std::string ToString() const override;

private:
    PoolableState state;
};

}  // namespace Quillfen::Utils
