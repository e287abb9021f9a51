#include "gameplay/GameTemplates.h"

#include "gameplay/Blade.h"
#include "gameplay/Board.h"
#include "gameplay/ParticlePresets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/TemplateLoader.h"
#include "slicer_scene/SliceableObject.h"

#include <map>

namespace {

// How each knife of the content sounds and moves. Unknown knives cut like a chef's knife.
struct KnifeModel {
    Blade::BladeType type = Blade::BladeType::DEFAULT;
    const char* cuttingLoop = "sounds/knife_default.wav";
    const char* ambient = nullptr;  // looping idle sound
};

const std::map<std::string, KnifeModel>& Models() {
    static const std::map<std::string, KnifeModel> models{
        {"KnifeChef", {Blade::BladeType::DEFAULT, "sounds/knife_default.wav", nullptr}},
        {"KnifeSaw", {Blade::BladeType::SAW, "sounds/saw_loop.wav", nullptr}},
        {"KnifeSaber", {Blade::BladeType::LIGHTSABER, "sounds/saber_hum.wav", "sounds/saber_hum.wav"}},
        {"KnifeChainsaw", {Blade::BladeType::CHAINSAW, "sounds/knife_default.wav", "sounds/chainsaw_loop.wav"}},
    };
    return models;
}

// Clips are shared by every knife instance.
std::shared_ptr<AudioClip> Clip(const char* asset) {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    if (!asset) return nullptr;
    auto& slot = cache[asset];
    if (!slot) slot = AudioClip::LoadAsset(asset);
    return slot;
}

Transform* FindDeep(Transform& root, const std::string& name) {
    if (Transform* t = root.Find(name)) return t;
    for (Transform* c : root.Children()) {
        if (Transform* t = FindDeep(*c, name)) return t;
    }
    return nullptr;
}

// The crumbs of a cut: a warm bread tone that reads on every object.
constexpr glm::vec4 CRUMB_COLOR{0.93f, 0.82f, 0.62f, 1.0f};

// Slices slide off the tray's end into the bucket; a slick top lets the push carry them there.
constexpr float TRAY_FRICTION = 0.15f;
// Thickness of the bucket's collider walls: close to the drawn walls, thick enough that a fast
// slice cannot tunnel through in one physics step.
constexpr float BUCKET_WALL = 0.05f;

void AddBox(SceneObject& o, glm::vec3 mn, glm::vec3 mx, float friction) {
    auto* box = o.AddComponent<BoxCollider>();
    box->SetCenter((mn + mx) * 0.5f);
    box->SetSize(mx - mn);
    box->SetFriction(friction);
}

void RegisterDecorated(const char* folder, void (*decorate)(SceneObject&, const std::string&)) {
    for (const std::string& name : TemplateLoader::List(folder)) {
        std::string look = name + "@look";
        auto path = Paths::AssetsFolder() / folder / (name + ".json");
        if (!TemplateLoader::RegisterFile(look, path)) continue;
        Templates::Register(name, [name, look, decorate](SceneObject* parent) -> SceneObject* {
            SceneObject* o = Templates::Instantiate(look, parent);
            if (!o) return nullptr;
            o->SetName(name);
            decorate(*o, name);
            return o;
        });
    }
}

// A knife of the shop takes the sound and motion model its name starts with ("KnifeSawPastry"
// cuts as "KnifeSaw"); the longest such name wins.
KnifeModel ModelOf(const std::string& templateName) {
    KnifeModel found;
    size_t best = 0;
    for (const auto& [name, model] : Models()) {
        if (name.size() > best && templateName.compare(0, name.size(), name) == 0) {
            found = model;
            best = name.size();
        }
    }
    return found;
}

}  // namespace

void GameTemplates::DecorateKnife(SceneObject& knife, const std::string& templateName) {
    KnifeModel model = ModelOf(templateName);
    auto* blade = knife.AddComponent<Blade>();
    blade->type = model.type;
    blade->rotator = FindDeep(knife.GetTransform(), "rotator");
    if (Transform* anim = FindDeep(knife.GetTransform(), "anim")) {
        blade->animRenderer = anim->GetSceneObject().GetComponent<MeshRenderer>();
    }
    blade->soundCuttingLoop = Clip(model.cuttingLoop);
    // Crumbs thrown off the cut and dust along the edge, both at the cutting edge (the holder's
    // origin).
    blade->particles = ParticlePresets::Crumbs(*SceneObject::Create("particles", &knife), CRUMB_COLOR);
    blade->particlesMove = ParticlePresets::MoveDown(*SceneObject::Create("particlesMove", &knife));
    if (model.ambient) {
        SceneObject* ambient = SceneObject::Create("ambient", &knife);
        auto* source = ambient->AddComponent<AudioSource>();
        source->SetClip(Clip(model.ambient));
        source->SetLoop(true);
        source->SetVolume(0.4f);
        blade->soundAmbient = source;
    }
}

void GameTemplates::DecorateTray(SceneObject& tray) {
    auto* board = tray.AddComponent<Board>();
    for (Transform* child : tray.GetTransform().Children()) {
        SceneObject& part = child->GetSceneObject();
        MeshRenderer* renderer = part.GetComponent<MeshRenderer>();
        if (!renderer || !renderer->GetMesh()) continue;
        Bounds b = renderer->GetMesh()->GetBounds();
        if (b.IsEmpty()) continue;
        if (part.Name() == "bucket") {
            board->bucket = child;
            // An open box: floor and four walls, so slices land inside it.
            float w = BUCKET_WALL;
            glm::vec3 mn = b.min, mx = b.max;
            AddBox(part, mn, {mx.x, mn.y + w, mx.z}, 0.6f);
            AddBox(part, mn, {mn.x + w, mx.y, mx.z}, 0.6f);
            AddBox(part, {mx.x - w, mn.y, mn.z}, mx, 0.6f);
            AddBox(part, mn, {mx.x, mx.y, mn.z + w}, 0.6f);
            AddBox(part, {mn.x, mn.y, mx.z - w}, mx, 0.6f);
        } else {
            AddBox(part, b.min, b.max, TRAY_FRICTION);
        }
    }
}

void GameTemplates::AddFolders() {
    for (const char* folder : {OBJECTS, KNIVES, TRAYS}) TemplateLoader::AddFolder(folder);
}

void GameTemplates::RegisterFiles() {
    AddFolders();
    TemplateLoader::RegisterAll();
}

void GameTemplates::Register() {
    SliceableObject::RegisterTemplateReader();
    RegisterDecorated(KNIVES, [](SceneObject& o, const std::string& name) { DecorateKnife(o, name); });
    RegisterDecorated(TRAYS, [](SceneObject& o, const std::string&) { DecorateTray(o); });
}
