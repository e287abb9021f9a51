#pragma once
#include "platform/core/Object.h"
#include "util/PoolableRef.h"

#include <string>

class SceneObject;

namespace Quillfen::Utils {

// One pool as a holder declares it: either a template scene object (the pool key is its name) or
// a resource path (the key is the text after the last path separator), loaded on first demand.
struct PoolDefinition {
    // Filled at the holder's start-up from templateObject.
    PoolableRef template_;
    Ref<SceneObject> templateObject;
    std::string resource;
    int initialInstanceCount = 0;
    int maxInstanceCount = 10;

    // A pool of the template or resource `name`, filled with `start` and holding at most `max`.
    static PoolDefinition Of(const std::string& name, int start, int max) {
        PoolDefinition d;
        d.resource = name;
        d.initialInstanceCount = start;
        d.maxInstanceCount = max;
        return d;
    }
};

}  // namespace Quillfen::Utils
