#pragma once
#include "platform/core/Log.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Quillfen::Utils {

// A pool of plain objects, last in first out. The pool owns every element it made; Get() lends
// one until Release() hands it back. Main thread only.
template <typename T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    int countAll() const { return static_cast<int>(owned.size()); }
    int countActive() const { return countAll() - countInactive(); }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

    T* Get() {
        T* element;
        if (m_Stack.empty()) {
            owned.push_back(std::make_unique<T>());
            element = owned.back().get();
        } else {
            element = m_Stack.back();
            m_Stack.pop_back();
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    // An element given back twice is reported and kept once, so it is never lent to two callers.
    void Release(T* element) {
        if (!element) return;
        if (std::find(m_Stack.begin(), m_Stack.end(), element) != m_Stack.end()) {
            Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (std::none_of(owned.begin(), owned.end(),
                         [element](const std::unique_ptr<T>& p) { return p.get() == element; })) {
            Log::Error("Internal error. Trying to release object that does not belong to this pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        m_Stack.push_back(element);
    }

private:
    std::vector<T*> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    // countAll is the number of elements ever made: the ones owned here.
    std::vector<std::unique_ptr<T>> owned;
};

}  // namespace Quillfen::Utils
