/*
 * Reads the name from the scene object on each call and joins it with the type name for labels, so
 * a renamed object shows its new name at once.
 */
#include "util/Poolable.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Quillfen::Utils {

const std::string& Poolable::Name() const {
    return GetSceneObject().Name();
}

void Poolable::Log(std::string_view message) {
    ::Log::Info("#" + TypeName() + "# " + std::string(message));
}

void Poolable::LogWarning(std::string_view message) {
    ::Log::Warning("#" + TypeName() + "# " + std::string(message));
}

std::string Poolable::ToString() const {
    return Name() + " (" + TypeName() + ")";
}

}  // namespace Quillfen::Utils
