/*
 * Tracks a pooled instance through its life token without owning it.
 */
#include "util/PoolableRef.h"

#include "platform/core/SceneObject.h"

namespace Quillfen::Utils {

PoolableRef::PoolableRef(IPoolable* item) : item(item) {
    if (auto* object = dynamic_cast<Object*>(item)) token = object->LifeToken();
}

IPoolable* PoolableRef::Get() const {
    // The token is tested before item is dereferenced, because the stored pointer may dangle.
    if (!item || token.expired()) return nullptr;
    return item->GetSceneObject().IsDestroyed() ? nullptr : item;
}

void PoolableRef::Reset() {
    item = nullptr;
    token.reset();
}

}  // namespace Quillfen::Utils
