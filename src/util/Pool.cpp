/*
 * Does the bookkeeping of one pool: clearing it, dropping dead idle entries and describing it for
 * logs.
 */
#include "util/Pool.h"

#include <algorithm>

namespace Quillfen::Utils {

void Pool::Destroy() {
    key.clear();
    template_.Reset();
    resource.clear();
    spawned.clear();
    queue.clear();
    templateLoaded = false;
}

size_t Pool::PruneQueue() {
    // A reference tests false once its object is gone or queued for destruction.
    std::erase_if(queue, [](const PoolableRef& item) { return !item; });
    return queue.size();
}

std::string Pool::ToString() const {
    return "Pool(" + key + ", idle " + std::to_string(queue.size()) + ", out " + std::to_string(spawned.size()) +
           ", max " + std::to_string(maxCount) + ")";
}

}  // namespace Quillfen::Utils
