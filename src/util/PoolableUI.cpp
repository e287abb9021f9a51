/*
 * Takes the instance's name from its scene object and builds its log label from it.
 */
#include "util/PoolableUI.h"

#include "platform/core/SceneObject.h"

namespace Quillfen::Utils {

const std::string& PoolableUI::Name() const {
    return GetSceneObject().Name();
}

std::string PoolableUI::ToString() const {
    return Name() + " (" + TypeName() + ")";
}

}  // namespace Quillfen::Utils
