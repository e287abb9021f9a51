#include "util/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quillfen::Utils {

std::string TypeNames::Full(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeNames::Simple(const std::type_info& type) {
    // The same rule as Component::TypeName, so a template named after its class matches.
    std::string full = Full(type);
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

}  // namespace Quillfen::Utils
