#include "util/PoolableState.h"

#include "util/Pooler.h"

#include <utility>

namespace Quillfen::Utils {

void PoolableState::SetTracker(IPoolable& self, PoolTracker value) {
    tracker = std::move(value);
    if (tracker) {
        auto call = tracker;
        call(&self, true);
    }
}

void PoolableState::GiveBack(IPoolable& self) {
    // Dropped before the call, so a tracker that gives the instance back again is not re-told.
    if (PoolTracker last = std::exchange(tracker, nullptr)) last(&self, false);
    Pooler::Despawn(&self);
}

}  // namespace Quillfen::Utils
