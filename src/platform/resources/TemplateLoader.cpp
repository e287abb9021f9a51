/*
 * Builds scene objects from JSON templates in the asset folders. RegisterFile parses a file into a
 * TemplateData and gives Templates a builder for it; when the builder runs, it makes the
 * template's materials if needed and then Build walks the "root" node and its children. Component
 * data goes to the reader registered for its type, which gets the TemplateData as its context.
 * Readers, folders and loaded templates sit in static tables. Add folders before RegisterAll so
 * that it lists them, and register a reader before a template that needs it is built.
 */
#include "platform/resources/TemplateLoader.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/AssetPath.h"
#include "platform/resources/MeshLoader.h"
#include "platform/resources/TextureLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

using nlohmann::json;

namespace {

std::map<std::string, TemplateLoader::ComponentReader>& Readers() {
    static std::map<std::string, TemplateLoader::ComponentReader> readers;
    return readers;
}

// Overwrites the fallback slot by slot, so short arrays are fine: [2, 3] over (1, 1, 1, 0) gives
// (2, 3, 1, 0). Entries that are not numbers keep the fallback, and those past the fourth are
// ignored.
glm::vec4 Vec(const json& j, glm::vec4 fallback) {
    if (!j.is_array()) return fallback;
    for (size_t i = 0; i < j.size() && i < 4; ++i) {
        if (j[i].is_number()) fallback[static_cast<int>(i)] = j[i].get<float>();
    }
    return fallback;
}

glm::vec3 Vec3(const json& j, glm::vec3 fallback) {
    return glm::vec3(Vec(j, glm::vec4(fallback, 0.0f)));
}

std::string Str(const json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Bool(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Returns JSON null for a missing key, which makes Vec give its fallback. The null is static
// because the caller gets a reference.
const json& Any(const json& j, const char* key) {
    static const json none;
    auto it = j.find(key);
    return it != j.end() ? *it : none;
}

// The member `key` of an object, or an empty value of the same kind; a reference, so that it
// can be iterated (json::value returns a temporary).
const json& Member(const json& j, const char* key, bool array) {
    static const json emptyObject = json::object();
    static const json emptyArray = json::array();
    if (j.is_object()) {
        auto it = j.find(key);
        if (it != j.end() && (array ? it->is_array() : it->is_object())) return *it;
    }
    return array ? emptyArray : emptyObject;
}

// One parsed template with the materials its objects share. Both the builder lambda and the Loaded
// table own it, so replacing a template in the table does not break a builder that still holds the
// old one.
class TemplateData : public TemplateLoader::Context {
public:
    std::string name;
    json doc;
    std::map<std::string, std::shared_ptr<Material>> materials;
    bool materialsMade = false;

    const std::string& TemplateName() const override { return name; }

    std::shared_ptr<Material> GetMaterial(const std::string& m) const override {
        auto it = materials.find(m);
        if (it != materials.end()) return it->second;
        Log::Warning("#TemplateLoader# " + name + ": unknown material '" + m + "'");
        return nullptr;
    }

    std::vector<std::shared_ptr<Material>> GetMaterials(const json& names) const override {
        std::vector<std::shared_ptr<Material>> out;
        if (!names.is_array()) return out;
        // An entry that is not a string, or names no material, becomes null rather than being left
        // out, so later materials keep their positions.
        for (auto& n : names) out.push_back(n.is_string() ? GetMaterial(n.get<std::string>()) : nullptr);
        return out;
    }

    std::shared_ptr<Mesh> GetMesh(const std::string& asset, const std::string& meshName) const override {
        return MeshLoader::Load(asset, meshName);
    }

    std::shared_ptr<Texture2D> GetTexture(const std::string& asset) const override {
        return TextureLoader::Load(asset);
    }

    // Makes a Material for each object in "materials" and stores it under its key, where
    // GetMaterial finds it. It has to run before Build, or the names used by renderers would be
    // reported as unknown.
    void MakeMaterials() {
        const json& defs = Member(doc, "materials", false);
        for (auto& [key, d] : defs.items()) {
            if (!d.is_object()) continue;
            std::string shaderName = Str(d, "shader", "Object");
            auto shader = Shader::Find(shaderName);
            if (!shader) {
                Log::Warning("#TemplateLoader# " + name + ": material " + key + " has unknown shader " + shaderName +
                             "; using Object");
                shader = Shader::Find("Object");
            }
            auto m = std::make_shared<Material>(shader);
            m->name = key;
            // Alpha may be left out: [1, 0, 0] becomes red with alpha 1.
            if (d.contains("color")) m->SetColor(Vec(d["color"], glm::vec4(1.0f)));
            if (d.contains("texture") && d["texture"].is_string()) {
                if (auto t = GetTexture(d["texture"].get<std::string>())) m->SetMainTexture(t);
            }
            if (d.contains("textureScale")) {
                glm::vec4 s = Vec(d["textureScale"], glm::vec4(1, 1, 0, 0));
                m->SetTextureScale("_MainTex", {s.x, s.y});
            }
            for (auto& [p, v] : Member(d, "floats", false).items()) {
                if (v.is_number()) m->SetFloat(p, v.get<float>());
            }
            for (auto& [p, v] : Member(d, "vectors", false).items()) m->SetVector(p, Vec(v, glm::vec4(0.0f)));
            for (auto& [p, v] : Member(d, "colors", false).items()) m->SetColor(p, Vec(v, glm::vec4(1.0f)));
            for (auto& [p, v] : Member(d, "textures", false).items()) {
                if (v.is_string())
                    if (auto t = GetTexture(v.get<std::string>())) m->SetTexture(p, t);
            }
            for (auto& k : Member(d, "keywords", true)) {
                if (k.is_string()) m->EnableKeyword(k.get<std::string>());
            }
            // A queue written as 3000.0 is not an integer to the JSON library and is ignored.
            if (d.contains("queue") && d["queue"].is_number_integer()) m->renderQueue = d["queue"].get<int>();
            materials[key] = m;
        }
    }

    // Creates the object for one node, then its renderer, children and components, calling itself
    // for each child. Missing or mistyped fields take defaults, so an empty node gives a plain
    // object at its parent's origin with scale 1.
    SceneObject* Build(const json& node, SceneObject* parent, const std::string& fallbackName) const {
        std::string objName = Str(node, "name", fallbackName);
        SceneObject* o = SceneObject::Create(objName, parent);
        Transform& t = o->GetTransform();
        t.SetLocalPosition(Vec3(Any(node, "position"), glm::vec3(0.0f)));
        t.SetLocalEulerAngles(Vec3(Any(node, "rotation"), glm::vec3(0.0f)));
        t.SetLocalScale(Vec3(Any(node, "scale"), glm::vec3(1.0f)));
        if (node.contains("layer") && node["layer"].is_string()) {
            int layer = Layers::NameToLayer(node["layer"].get<std::string>());
            if (layer < 0)
                Log::Warning("#TemplateLoader# " + name + ": unknown layer " + node["layer"].get<std::string>());
            else
                o->SetLayer(layer);
        }
        if (node.contains("mesh") && node["mesh"].is_string()) {
            auto mesh = GetMesh(node["mesh"].get<std::string>(), Str(node, "meshName", ""));
            auto* r = o->AddComponent<MeshRenderer>();
            r->SetMesh(mesh);
            r->SetMaterials(GetMaterials(Member(node, "materials", true)));
            r->shadowCasting = Bool(node, "castShadows", true);
            r->receiveShadows = Bool(node, "receiveShadows", true);
        }
        for (auto& child : Member(node, "children", true)) {
            if (child.is_object()) Build(child, o, "child");
        }
        // Components last: they see their object's renderer and children.
        for (auto& [type, data] : Member(node, "components", false).items()) {
            auto it = Readers().find(type);
            if (it == Readers().end()) {
                Log::Warning("#TemplateLoader# " + name + ": no reader for component " + type);
                continue;
            }
            it->second(*o, data, *this);
        }
        // Comes last, so the children and components are set up while this object has not yet been
        // switched off.
        if (!Bool(node, "active", true)) o->SetActive(false);
        return o;
    }
};

// Every registered template by name (registering a name again replaces it), so materials no
// object uses any more can be dropped.
std::map<std::string, std::shared_ptr<TemplateData>>& Loaded() {
    static std::map<std::string, std::shared_ptr<TemplateData>> all;
    return all;
}

std::vector<std::string>& FolderList() {
    static std::vector<std::string> folders;
    return folders;
}

std::filesystem::path FindFile(const std::string& name) {
    // A slash is refused too, because a template name is a bare file name searched for in each
    // folder.
    if (!AssetPath::IsSafe(name) || name.find('/') != std::string::npos) return {};
    for (const std::string& folder : FolderList()) {
        auto p = Paths::AssetsFolder() / folder / (name + ".json");
        if (std::filesystem::exists(p)) return p;
    }
    return {};
}

}  // namespace

void TemplateLoader::RegisterComponent(const std::string& type, ComponentReader reader) {
    Readers()[type] = std::move(reader);
}

void TemplateLoader::AddFolder(const std::string& folder) {
    if (!AssetPath::IsSafe(folder)) {
        Log::Warning("#TemplateLoader# Not a folder of the assets: " + folder);
        return;
    }
    auto& folders = FolderList();
    // Adding the same folder name twice keeps one entry, so RegisterAll does not load its files
    // twice.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

const std::vector<std::string>& TemplateLoader::Folders() {
    return FolderList();
}

std::vector<std::string> TemplateLoader::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    auto dir = Paths::AssetsFolder() / folder;
    // With ec, a folder that cannot be opened gives an empty list instead of throwing. Directory
    // order is unspecified, hence the sort below.
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool TemplateLoader::RegisterFile(const std::string& name, const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Warning("#TemplateLoader# Cannot open template " + path.string());
        return false;
    }
    auto data = std::make_shared<TemplateData>();
    data->name = name;
    // The arguments turn off the callback and exceptions, so broken JSON comes back as a discarded
    // value for the check below.
    data->doc = json::parse(in, nullptr, false);
    if (data->doc.is_discarded() || !data->doc.is_object()) {
        Log::Warning("#TemplateLoader# Template " + name + " is not a JSON object: " + path.string());
        return false;
    }
    Loaded()[name] = data;
    Templates::Register(name, [data](SceneObject* parent) -> SceneObject* {
        if (!data->materialsMade) {
            data->MakeMaterials();  // needs shaders; built on first use, then shared
            data->materialsMade = true;
        }
        // A copy, so the parsed document stays as loaded. Setting the name overrides any name in
        // the root node: the object is called after the template.
        json node = Member(data->doc, "root", false);
        node["name"] = data->name;
        return data->Build(node, parent, data->name);
    });
    return true;
}

// Frees materials a whole template at a time: if one of three is still in use, all three stay.
// MakeMaterials rebuilds the full set, so dropping only some would later replace the ones in use
// with duplicates. Clearing materialsMade makes the next build create them again.
size_t TemplateLoader::ReleaseUnusedMaterials() {
    size_t released = 0;
    for (auto& [name, data] : Loaded()) {
        if (!data->materialsMade) continue;
        bool unused = std::all_of(data->materials.begin(), data->materials.end(),
                                  [](const auto& m) { return m.second.use_count() == 1; });
        if (!unused) continue;
        released += data->materials.size();
        data->materials.clear();
        data->materialsMade = false;
    }
    return released;
}

void TemplateLoader::RegisterAll() {
    for (const std::string& folder : FolderList()) {
        for (auto& n : List(folder)) RegisterFile(n, Paths::AssetsFolder() / folder / (n + ".json"));
    }
    // The resolver looks through the folders each time it is called, so it can find a file or
    // folder added after RegisterAll ran.
    Templates::SetResolver([](const std::string& name) {
        auto p = FindFile(name);
        return !p.empty() && RegisterFile(name, p);
    });
}
