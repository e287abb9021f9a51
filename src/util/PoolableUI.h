/*
 * Joins the interface component base with the pool contract, keeping the pool data in a
 * PoolableState member. Giving an instance back runs through that state, which tells the tracker
 * before the pool.
 */
#pragma once
#include "util/BaseBehaviour.h"
#include "util/IPoolable.h"
#include "util/PoolableState.h"

#include <string>

namespace Quillfen::Utils {

// Base of pooled interface objects (dialogs, cards, messages, progress widgets); behaves like
// Poolable.
class PoolableUI : public BaseBehaviour, public IPoolable {
public:
    const std::string& PoolKey() const override { return state.poolKey; }
    void SetPoolKey(std::string key) override { state.poolKey = std::move(key); }
    bool IsPooled() const override { return state.isPooled; }
    void SetIsPooled(bool pooled) override { state.isPooled = pooled; }
    // The qualified call reaches the component's version; unqualified, it would call itself.
    SceneObject& GetSceneObject() const override { return Component::GetSceneObject(); }
    const std::string& Name() const override;
    void SetTracker(PoolTracker tracker) override { state.SetTracker(*this, std::move(tracker)); }
    // Destroy is virtual, so a subclass's own cleanup runs here too.
    void Remove() override { Destroy(); }
    void Destroy() override { state.GiveBack(*this); }

    std::string ToString() const override;

private:
    PoolableState state;
};

}  // namespace Quillfen::Utils
