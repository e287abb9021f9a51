#pragma once
#include <string>

class SceneObject;

// Gives the knife and tray templates their gameplay parts. The data templates (assets/knives,
// assets/trays) describe looks only; each is registered again under "<name>@look", and the name
// itself becomes a factory that builds the look and adds the Blade or Board with its sounds,
// optional parts and the tray's static colliders. Call Register after RegisterFiles.
class GameTemplates {
public:
    // The game's template folders under the assets.
    static constexpr const char* OBJECTS = "objects";
    static constexpr const char* KNIVES = "knives";
    static constexpr const char* TRAYS = "trays";

    // Names the three folders to the template loader and registers every template in them.
    // Names the three folders to the loader (the command line's --view check needs them).
    static void AddFolders();
    static void RegisterFiles();
    static void Register();

    // The decorations on their own, for objects built some other way.
    static void DecorateKnife(SceneObject& knife, const std::string& templateName);
    static void DecorateTray(SceneObject& tray);
};
