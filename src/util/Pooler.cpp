/*
 * Keeps a process-wide list of weak references to pool holders and routes each spawn, peek and
 * give-back to a holder by key. A holder has to be registered before its keys can be found, and
 * when two share a key the earlier one is used. Despawn looks the holder up again from the key
 * stored in the instance. The cache at the end collects instances that are to be given back
 * together.
 */
#include "util/Pooler.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/MeshLoader.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/resources/TextureLoader.h"
#include "util/PoolableRef.h"
#include "util/PoolerPart.h"

#include <algorithm>

namespace Quillfen::Utils {

namespace {

// Created with the first registration and kept for the process.
std::unique_ptr<std::vector<Ref<PoolerPart>>>& Registry() {
    // Stays null until the first registration, which the other functions treat as having no
    // holders.
    static std::unique_ptr<std::vector<Ref<PoolerPart>>> poolers;
    return poolers;
}

}  // namespace

void Pooler::RegisterPooler(PoolerPart* pooler) {
    if (!pooler) return;
    auto& poolers = Registry();
    if (!poolers) poolers = std::make_unique<std::vector<Ref<PoolerPart>>>();
    bool known =
        std::any_of(poolers->begin(), poolers->end(), [pooler](const Ref<PoolerPart>& p) { return p.Get() == pooler; });
    if (known) {
        Log::Warning("#Pooler# Cannot register pooler to poolermanager. It is already registered");
        return;
    }
    // Holders that went away without unregistering leave holes; drop them while we are here.
    std::erase_if(*poolers, [](const Ref<PoolerPart>& p) { return !p; });
    // Appending keeps registration order, and that order decides which holder wins a shared key in
    // Find.
    poolers->emplace_back(pooler);
}

// Also sweeps out entries whose holder is already gone; unregistering an unknown holder is
// harmless.
void Pooler::UnregisterPooler(PoolerPart* pooler) {
    auto& poolers = Registry();
    if (!poolers || !pooler) return;
    std::erase_if(*poolers, [pooler](const Ref<PoolerPart>& p) { return !p || p.Get() == pooler; });
}

size_t Pooler::UnloadUnusedAssets() {
    // Materials first: they hold the textures.
    size_t materials = TemplateLoader::ReleaseUnusedMaterials();
    size_t textures = TextureLoader::ReleaseUnused();
    size_t meshes = MeshLoader::ReleaseUnused();
    if (materials + textures + meshes > 0)
        Log::Info("#Pooler# Unloaded " + std::to_string(materials) + " materials, " + std::to_string(textures) +
                  " textures and " + std::to_string(meshes) + " meshes no object uses");
    return materials + textures + meshes;
}

std::vector<PoolerPart*> Pooler::Poolers() {
    std::vector<PoolerPart*> out;
    if (auto& poolers = Registry()) {
        for (auto& p : *poolers) {
            if (PoolerPart* part = p.Get()) out.push_back(part);
        }
    }
    return out;
}

// Skips entries whose holder is gone and stops at the first match, so a later holder with the same
// key is not reached.
PoolerPart* Pooler::Find(const std::string& key) {
    auto& poolers = Registry();
    if (key.empty() || !poolers) return nullptr;
    for (auto& p : *poolers) {
        PoolerPart* part = p.Get();
        if (part && part->HasPoolKey(key)) return part;
    }
    return nullptr;
}

bool Pooler::Contains(const std::string& key) {
    return Find(key) != nullptr;
}

IPoolable* Pooler::SpawnItem(const std::string& key, Transform* parent, PoolTracker tracker, TypeCheck accepts,
                             const std::string& typeName) {
    // An empty key, or a call before any registration, returns null without a log line; only a key
    // that no registered holder has is warned about.
    if (key.empty() || !Registry()) return nullptr;
    PoolerPart* part = Find(key);
    if (!part) {
        Log::Warning("#Pooler# Pooler does not contain " + key);
        return nullptr;
    }
    return part->SpawnItem(key, parent, std::move(tracker), accepts, typeName);
}

IPoolable* Pooler::PeekItem(const std::string& key) {
    if (key.empty() || !Registry()) return nullptr;
    PoolerPart* part = Find(key);
    if (!part) {
        Log::Warning("#Pooler# Pooler does not contain " + key);
        return nullptr;
    }
    return part->PeekItem(key);
}

// Null, idle and dying instances are turned away first, so a second give-back ends in a warning
// and does not reach the holder.
void Pooler::Despawn(IPoolable* item) {
    // An instance whose object is already on its way out counts as given back.
    if (!item || item->IsPooled() || !PoolableRef(item)) {
        Log::Warning("#Pooler# Item already despawned " + (item ? item->ToString() : std::string()));
        return;
    }
    if (item->PoolKey().empty()) {
        Log::Warning("#Pooler# KeyPool is null or empty: " + item->ToString());
        return;
    }
    // If no holder has the key any more, the item is left as it is and nothing is logged.
    if (PoolerPart* part = Find(item->PoolKey())) part->Despawn(item);
}

void Pooler::PoolableCache::AddPoolable(IPoolable* item) {
    if (!item) return;
    if (!items) items = std::make_unique<std::vector<IPoolable*>>();
    // The linear search keeps duplicates out, so Destroy() gives each item back once.
    if (std::find(items->begin(), items->end(), item) == items->end()) items->push_back(item);
}

void Pooler::PoolableCache::RemovePoolable(IPoolable* item) {
    if (!item || !items) return;
    std::erase(*items, item);
}

void Pooler::PoolableCache::Destroy() {
    if (!items) return;
    // The list is moved out first, leaving items null: an item that calls RemovePoolable on this
    // cache while being given back cannot disturb the loop, and one added meanwhile goes into a
    // new list that this call does not touch.
    auto held = std::move(items);
    for (IPoolable* item : *held) item->Destroy();
}

}  // namespace Quillfen::Utils
