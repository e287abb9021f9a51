/*
 * Tags log lines with the component's type name and looks up the layout rectangle lazily.
 */
#include "util/BaseBehaviour.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace Quillfen::Utils {

void BaseBehaviour::Log(std::string_view message) {
    ::Log::Info("#" + TypeName() + "# " + std::string(message));
}

RectTransform* BaseBehaviour::LayoutRect() const {
    // A null result is not kept as an answer: the lookup runs again on each call until it finds a
    // rectangle.
    if (!layoutRect) layoutRect = GetSceneObject().GetComponent<RectTransform>();
    return layoutRect;
}

void BaseBehaviour::LogWarning(std::string_view message) {
    ::Log::Warning("#" + TypeName() + "# " + std::string(message));
}

}  // namespace Quillfen::Utils
