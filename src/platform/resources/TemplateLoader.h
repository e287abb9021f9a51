#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Material;
class Mesh;
class SceneObject;
class Texture2D;

// Data templates: a JSON file per template in the template folders of the assets that the code
// owning them names (the file name is the template name), describing a tree of scene objects with meshes
// (glTF) and materials. Loaded on first use through the Templates resolver; materials are made
// once per template and shared by its instances, as an engine's shared materials are.
//
//   { "materials": { "outer": { "shader": "Object", "color": [r,g,b,a], "texture": "textures/x.png",
//                               "floats": {...}, "vectors": {...}, "textures": {...},
//                               "keywords": [...], "queue": 2000 } },
//     "root": { "name": "...", "position": [x,y,z], "rotation": [deg x,y,z], "scale": [x,y,z],
//               "layer": "Objects", "active": true,
//               "mesh": "models/Box.gltf", "meshName": "", "materials": ["outer", "inner"],
//               "castShadows": true, "receiveShadows": true,
//               "components": { "SliceableObject": {...} },
//               "children": [ ... ] } }
//
// Components are added by readers that subsystems register by name, so this loader knows no
// game classes. Bad values get a log line naming the template and a safe default.
class TemplateLoader {
public:
    // What a component reader gets besides its own JSON block.
    class Context {
    public:
        virtual ~Context() = default;
        virtual const std::string& TemplateName() const = 0;
        // A material of this template by name (null with a warning when unknown).
        virtual std::shared_ptr<Material> GetMaterial(const std::string& name) const = 0;
        virtual std::vector<std::shared_ptr<Material>> GetMaterials(const nlohmann::json& names) const = 0;
        virtual std::shared_ptr<Mesh> GetMesh(const std::string& asset, const std::string& meshName) const = 0;
        virtual std::shared_ptr<Texture2D> GetTexture(const std::string& asset) const = 0;
    };
    using ComponentReader =
        std::function<void(SceneObject& object, const nlohmann::json& data, const Context& context)>;
    static void RegisterComponent(const std::string& type, ComponentReader reader);

    // A folder of the assets that holds data templates; named once, before RegisterAll.
    static void AddFolder(const std::string& folder);
    static const std::vector<std::string>& Folders();
    // Installs the Templates resolver and registers every template file of the named folders.
    static void RegisterAll();
    // Template names of one folder, sorted (from the folder, whether loaded or not).
    static std::vector<std::string> List(const std::string& folder);
    // Drops the materials of every template none of whose materials any object holds; they are
    // made again with its next copy. Returns how many were dropped.
    static size_t ReleaseUnusedMaterials();
    // Registers one template file; false with a warning when it cannot be read.
    static bool RegisterFile(const std::string& name, const std::filesystem::path& path);
};
