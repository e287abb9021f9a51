#include "util/BaseBehaviour.h"

#include "platform/core/Log.h"

#include <string>

namespace Quillfen::Utils {

void BaseBehaviour::Log(std::string_view message) { ::Log::Info("#" + TypeName() + "# " + std::string(message)); }

void BaseBehaviour::LogWarning(std::string_view message) {
    ::Log::Warning("#" + TypeName() + "# " + std::string(message));
}

}  // namespace Quillfen::Utils
