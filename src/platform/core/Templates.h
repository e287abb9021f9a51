#pragma once
#include <functional>
#include <string>
#include <vector>

class SceneObject;

// Templates: named factories that build a scene object tree (what an editor-driven engine calls
// prefabs). Code registers factories by name; data templates (JSON + glTF in assets/) register
// theirs when loaded. Instantiate marks the result with its template name, so a copy of it can
// be built again (SceneObject::Instantiate, the object pools).
class Templates {
public:
    using Factory = std::function<SceneObject*(SceneObject* parent)>;

    static void Register(const std::string& name, Factory factory);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // The object is built active under `parent` (or as a root) and named after the template;
    // null with a warning when the name is unknown.
    static SceneObject* Instantiate(const std::string& name, SceneObject* parent = nullptr);

    // A loader for names no factory is registered for (data templates in assets/); it may
    // register a factory and return true.
    using Resolver = std::function<bool(const std::string& name)>;
    static void SetResolver(Resolver resolver);
};
