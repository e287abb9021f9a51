#pragma once
#include <functional>

namespace Quillfen::Utils {

class IPoolable;

// Told (instance, true) when attached to an instance and (instance, false) when that instance is
// given back. Lets an owner keep the set of instances it has out.
using PoolTracker = std::function<void(IPoolable* poolable, bool track)>;

}  // namespace Quillfen::Utils
