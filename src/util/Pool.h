#pragma once
#include "util/PoolableRef.h"

#include <deque>
#include <string>
#include <unordered_set>

namespace Quillfen::Utils {

// One live pool of a holder (PoolerPart).
class Pool {
public:
    std::string key;
    // The most idle instances kept; how many are out at once is not bounded.
    int maxCount = 0;
    // Empty until loaded for a resource pool.
    PoolableRef template_;
    std::string resource;
    // Idle instances, longest idle first.
    std::deque<PoolableRef> queue;
    // Handed out and not yet given back (identity only: never dereferenced).
    std::unordered_set<IPoolable*> spawned;
    // The template was loaded from `resource` by the pool itself, which may therefore drop it.
    bool templateLoaded = false;

    // Forgets everything without destroying instances: the idle ones go with their holder.
    void Destroy();
    // Drops idle entries whose objects are gone; returns how many live ones remain.
    size_t PruneQueue();
    std::string ToString() const;
};

}  // namespace Quillfen::Utils
