#pragma once
#include <string>

class SceneObject;

// Gives the knife and tray templates their gameplay parts. The data templates (assets/knives,
// assets/trays) describe looks only; each is registered again under "<name>@look", and the name
// itself becomes a factory that builds the look and adds the Blade or Board with its sounds,
// optional parts and the tray's static colliders. Call after TemplateLoader::RegisterAll.
class GameTemplates {
public:
    static void Register();

    // The decorations on their own, for objects built some other way.
    static void DecorateKnife(SceneObject& knife, const std::string& templateName);
    static void DecorateTray(SceneObject& tray);
};
