/*
 * Keeps a process-wide map from name to factory, with an optional resolver that can fill in
 * missing names on demand. Instantiate asks Has first, so a mere lookup may register a factory
 * before the build.
 */
#include "platform/core/Templates.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <map>

namespace {

struct TemplateState {
    std::map<std::string, Templates::Factory> factories;
    Templates::Resolver resolver;
};

TemplateState& State() {
    static TemplateState state;
    return state;
}

}  // namespace

void Templates::Register(const std::string& name, Factory factory) {
    State().factories[name] = std::move(factory);
}

bool Templates::Has(const std::string& name) {
    auto& s = State();
    if (s.factories.count(name)) return true;
    // The resolver's true is not enough: the name must also be in the map by now, because
    // Instantiate reads the factory from there.
    return s.resolver && s.resolver(name) && s.factories.count(name);
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> names;
    for (auto& [name, f] : State().factories) names.push_back(name);
    return names;
}

SceneObject* Templates::Instantiate(const std::string& name, SceneObject* parent) {
    if (!Has(name)) {
        Log::Warning("#Templates# No template named " + name);
        return nullptr;
    }
    // A copy, so the running factory stays intact if it registers its own name again while
    // building.
    auto factory = State().factories[name];
    SceneObject* object = factory(parent);
    if (!object) {
        Log::Warning("#Templates# Template failed to build: " + name);
        return nullptr;
    }
    object->SetTemplateName(name);
    return object;
}

void Templates::SetResolver(Resolver resolver) {
    State().resolver = std::move(resolver);
}
