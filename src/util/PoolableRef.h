#pragma once
#include "platform/core/Object.h"
#include "util/IPoolable.h"

#include <memory>

namespace Quillfen::Utils {

// A weak handle to a pooled instance: Get() is null once its component is gone or its scene
// object is queued for destruction.
class PoolableRef {
public:
    PoolableRef() = default;
    PoolableRef(IPoolable* item);

    IPoolable* Get() const;
    IPoolable* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The pointer as stored, alive or not; for identity only.
    IPoolable* Raw() const { return item; }
    void Reset();

private:
    IPoolable* item = nullptr;
    std::weak_ptr<void> token;
};

}  // namespace Quillfen::Utils
