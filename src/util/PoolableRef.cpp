/*
 * Pairs a raw pointer with the life token of its Object base; an item that is not an Object gets
 * no token and reads as gone.
 */
#include "util/PoolableRef.h"

#include "platform/core/SceneObject.h"

namespace Quillfen::Utils {

PoolableRef::PoolableRef(IPoolable* pooled) : item(pooled) {
    if (auto* object = dynamic_cast<Object*>(pooled)) token = object->LifeToken();
}

IPoolable* PoolableRef::Get() const {
    // The token is tested first, because the next line calls into the item and must not touch a
    // freed one.
    if (!item || token.expired()) return nullptr;
    return item->GetSceneObject().IsDestroyed() ? nullptr : item;
}

void PoolableRef::Reset() {
    item = nullptr;
    token.reset();
}

}  // namespace Quillfen::Utils
