#pragma once
#include <string>
#include <typeinfo>

namespace Quillfen::Utils {

// Readable class names for pool keys.
class TypeNames {
public:
    // With namespaces: "Quillfen::Utils::PoolableTimed".
    static std::string Full(const std::type_info& type);
    // Without: "PoolableTimed".
    static std::string Simple(const std::type_info& type);

    template <typename T>
    static std::string Full() {
        return Full(typeid(T));
    }
    template <typename T>
    static std::string Simple() {
        return Simple(typeid(T));
    }
};

}  // namespace Quillfen::Utils
