#pragma once
#include "util/IPoolable.h"

#include <string>

namespace Quillfen::Utils {

// What Poolable and PoolableUI share: the pool key, the idle flag and the tracker, and the way an
// instance gives itself back.
class PoolableState {
public:
    std::string poolKey;
    bool isPooled = false;
    PoolTracker tracker;

    void SetTracker(IPoolable& self, PoolTracker value);
    // Tells the tracker (once) and hands the instance to Pooler::Despawn.
    void GiveBack(IPoolable& self);
};

}  // namespace Quillfen::Utils
