#include "ui/SnapshotCache.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sha1.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/AssetPath.h"
#include "platform/resources/TextureLoader.h"
#include "platform/ui/Sprite.h"
#include "slicer_scene/SnapshotFactory.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr float KNIFE_TILT_DEGREES = 38.0f;
constexpr float KNIFE_FILL = 0.92f;
// Part of a knife picture's name: pictures taken before knives were photographed face-on are
// taken again.
constexpr const char* KNIFE_VIEW_TAG = "knife-face-1";

// The template folders the loader reads; a template is its files of the same stem.
const char* TEMPLATE_FOLDERS[] = {"objects", "knives", "trays"};

// Collects the files that exist among the nine folder and extension pairs. The fixed order
// matters, because HashOf feeds the files to the digest in this order.
std::vector<fs::path> FilesOf(const std::string& name) {
    std::vector<fs::path> out;
    if (!AssetPath::IsSafe(name)) return out;
    for (const char* folder : TEMPLATE_FOLDERS) {
        for (const char* ext : {".json", ".gltf", ".bin"}) {
            auto path = AssetPath::Resolve(std::string(folder) + "/" + name + ext, "SnapshotCache");
            std::error_code ec;
            if (path && fs::is_regular_file(*path, ec)) out.push_back(*path);
        }
    }
    return out;
}

bool IsKnife(const std::string& name) {
    for (const fs::path& f : FilesOf(name))
        if (f.parent_path().filename() == "knives") return true;
    return false;
}

// How a template is photographed: the camera's turn about the object and how far it moves in
// from the distance that fits the object's bounding sphere (in sphere radii).
struct View {
    glm::vec3 rotation{25.0f, -35.0f, 0.0f};
    float zoom = 0.0f;
};

// A knife lies along its z axis with the flat of the blade facing x, so the default view looks
// down its length and shows a thin sliver. It is turned to show the flat of the blade, tip up to
// the right across the picture's diagonal, and the camera comes in until it fills the square.
View KnifeView(SceneObject& knife, float fieldOfView) {
    knife.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(KNIFE_TILT_DEGREES), glm::vec3(0, 0, 1)) *
                                          glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
    Bounds b;
    for (MeshRenderer* r : knife.GetComponentsInChildren<MeshRenderer>()) b.Encapsulate(r->GetBounds());
    View view{{0.0f, 0.0f, 0.0f}, 0.0f};
    if (b.IsEmpty()) return view;
    glm::vec3 half = b.Extents();
    float radius = glm::length(half);
    float t = std::tan(glm::radians(fieldOfView * 0.5f));
    if (radius <= 0.0f || t <= 0.0f) return view;
    // The half side of the square that holds the knife with a small margin.
    float needed = std::max(half.x, half.y) / KNIFE_FILL;
    view.zoom = std::max(0.0f, (1.0f - needed / radius) / t);
    return view;
}

std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture2D> texture, const std::string& name) {
    if (!texture) return nullptr;
    // Clamping keeps filtering at one edge from picking up pixels of the opposite edge.
    texture->wrapMode = TextureWrapMode::CLAMP;
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->texture = std::move(texture);
    s->sizePixels = {s->texture->Width(), s->texture->Height()};
    return s;
}

}  // namespace

SnapshotCache::SnapshotCache(fs::path folderPath) : folder(std::move(folderPath)) {}

std::string SnapshotCache::HashOf(const std::string& name) const {
    if (auto it = hashes.find(name); it != hashes.end()) return it->second;
    auto files = FilesOf(name);
    if (files.empty()) return "";
    Sha1 sha;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        sha.Update(f.filename().string());
        sha.Update(bytes);
    }
    if (IsKnife(name)) sha.Update(KNIFE_VIEW_TAG);
    std::string hex = sha.HexDigest().substr(0, 16);
    return hashes[name] = hex;
}

std::string SnapshotCache::FileNameOf(const std::string& name, bool locked) const {
    std::string hash = HashOf(name);
    if (hash.empty()) return "";
    return name + "-" + hash + (locked ? "-locked.png" : "-unlocked.png");
}

void SnapshotCache::ToSilhouette(std::vector<std::uint8_t>& rgba) {
    // Steps pixel by pixel and overwrites three bytes of four, so soft edges survive in the alpha.
    // An incomplete pixel at the end is left alone.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = 46;
        rgba[i + 1] = 42;
        rgba[i + 2] = 52;
    }
}

std::shared_ptr<Sprite> SnapshotCache::Get(const std::string& name, bool locked) {
    std::string file = FileNameOf(name, locked);
    if (file.empty()) {
        Log::Warning("#SnapshotCache# No template named '" + name + "' to picture");
        return nullptr;
    }
    if (auto it = loaded.find(file); it != loaded.end()) return it->second;
    fs::path path = folder / file;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) && !Render(name, locked, path)) return nullptr;
    auto sprite = SpriteOf(TextureLoader::LoadFile(path), name);
    if (!sprite) {
        // A damaged file is photographed again rather than shown broken.
        fs::remove(path, ec);
        // One retry is made. If the new file cannot be loaded either, the result is null and is
        // not remembered, so the next Get tries again.
        if (!Render(name, locked, path)) return nullptr;
        sprite = SpriteOf(TextureLoader::LoadFile(path), name);
    }
    if (sprite) loaded[file] = sprite;
    return sprite;
}

bool SnapshotCache::Render(const std::string& name, bool locked, const fs::path& path) {
    if (!GlContext::IsCurrent()) {
        Log::Warning("#SnapshotCache# No GL context to photograph '" + name + "'");
        return false;
    }
    // A rig of our own: the scene's snapshot factory, if any, keeps its camera for its own use.
    SceneObject* rig = SceneObject::Create("SnapshotCacheRig");
    SceneObject* camObj = SceneObject::Create("camera", rig);
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 30.0f;
    cam->cullingMask = Layers::MaskOf(Layers::SNAPSHOT);
    cam->clearFlags = CameraClearFlags::SOLID_COLOR;
    cam->backgroundColor = {1.0f, 1.0f, 1.0f, 0.0f};  // transparent around the object
    if (!Light::Main()) {
        SceneObject* lightObj = SceneObject::Create("light", rig);
        lightObj->GetTransform().SetLocalEulerAngles({50.0f, -40.0f, 0.0f});
        lightObj->AddComponent<Light>()->intensity = 1.05f;
    }
    SceneObject* holder = SceneObject::Create("holder", rig);
    SnapshotFactory* previous = SnapshotFactory::Instance;
    auto* factory = rig->AddComponent<SnapshotFactory>();
    factory->cameraRender = cam;
    factory->holder = &holder->GetTransform();
    SnapshotFactory::Instance = factory;
    bool ok = false;
    if (SceneObject* object = Templates::Instantiate(name, holder)) {
        View view = IsKnife(name) ? KnifeView(*object, cam->fieldOfView) : View{};
        auto texture = SnapshotFactory::Snapshot({SIZE, SIZE}, {0.0f, 0.0f, view.zoom}, view.rotation, "");
        if (texture) {
            auto pixels = texture->ReadPixels();
            if (locked) ToSilhouette(pixels);
            std::error_code ec;
            fs::create_directories(folder, ec);
            ok = TextureLoader::SavePNG(path, texture->Width(), texture->Height(), pixels);
            if (ok) ++rendered;
        }
    }
    if (!ok) Log::Warning("#SnapshotCache# Could not photograph '" + name + "'");
    SceneObject::DestroyImmediate(rig);
    SnapshotFactory::Instance = previous;
    return ok;
}
