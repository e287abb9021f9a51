#pragma once
#include "util/ObjectPool.h"

#include <vector>

namespace Quillfen::Utils {

// Temporary lists without an allocation per use: Get() a list, fill it, Release() it. Released
// lists come back empty (their capacity is kept). Main thread only.
template <typename T>
class ListPool {
public:
    static std::vector<T>* Get() { return Pool().Get(); }
    static void Release(std::vector<T>* toRelease) {
        if (toRelease) Pool().Release(toRelease);
    }

private:
    static ObjectPool<std::vector<T>>& Pool() {
        static ObjectPool<std::vector<T>> s_ListPool({}, [](std::vector<T>& list) { list.clear(); });
        return s_ListPool;
    }
};

}  // namespace Quillfen::Utils
