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
};

}  // namespace Quillfen::Utils
