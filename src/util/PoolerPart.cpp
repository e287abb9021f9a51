/*
 * Hands out copies of templates by key and takes them back for reuse. A spawn looks up the pool,
 * takes the head of its idle queue (copying the template when the queue is empty), records it in
 * spawned and activates it. A despawn finds the pool again through the key stored on the instance,
 * then queues the instance or destroys it when enough are idle. Queue entries are references that
 * can turn null, so the queue is pruned before its size or head is used.
 */
#include "util/PoolerPart.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace Quillfen::Utils {

namespace {

// Accepts both separators: "Knives/Blade01" gives "Blade01", and a path without one is returned
// whole. A path ending in a separator gives an empty name, which CreatePool refuses as a key.
std::string FileName(const std::string& path) {
    auto pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

}  // namespace

PoolerPart::~PoolerPart() = default;

void PoolerPart::Awake() {
    Pooler::RegisterPooler(this);
    for (PoolDefinition& definition : PoolDefinitions) {
        SceneObject* object = definition.templateObject.Get();
        if (!object) {
            // The initial count has no effect here, because CreatePool prebuilds instances only
            // when it is given a template.
            CreatePool(nullptr, definition.resource, definition.initialInstanceCount, definition.maxInstanceCount);
            continue;
        }
        IPoolable* poolable = object->GetComponent<IPoolable>();
        // A template object without an IPoolable gets no pool, even when the definition also names
        // a resource.
        if (!poolable) continue;
        definition.template_ = poolable;
        CreatePool(poolable, definition.resource, definition.initialInstanceCount, definition.maxInstanceCount);
    }
}

void PoolerPart::OnDestroy() {
    Destroy();
}

void PoolerPart::Destroy() {
    Pooler::UnregisterPooler(this);
    for (auto& [key, pool] : pools) pool->Destroy();
    pools.clear();
}

bool PoolerPart::HasPoolKey(const std::string& key) const {
    return pools.count(key) > 0;
}

// The map keeps ownership, so the pointer must not be used after DestroyPool or Destroy has
// removed the pool.
const Pool* PoolerPart::FindPool(const std::string& key) const {
    auto it = pools.find(key);
    return it == pools.end() ? nullptr : it->second.get();
}

bool PoolerPart::CreatePool(IPoolable* template_, const std::string& resource, int startCount, int maxCount) {
    std::string key = template_ ? template_->Name() : FileName(resource);
    if (key.empty() || HasPoolKey(key)) return false;
    auto created = std::make_unique<Pool>();
    // The Pool lives on the heap, so this reference stays valid after the unique_ptr moves into
    // the map.
    Pool& pool = *created;
    pool.key = key;
    pool.maxCount = maxCount;
    pool.template_ = template_;
    pool.resource = resource;
    pools[key] = std::move(created);
    // A resource pool loads its template on first demand.
    if (template_) {
        // maxCount does not limit this loop: a start count of 5 with a maximum of 3 still asks for
        // five idle instances. The maximum is applied only in Despawn.
        for (int i = 0; i < startCount; ++i) {
            if (IPoolable* item = CreatePoolableObject(pool)) pool.queue.push_back(item);
        }
    }
    return true;
}

bool PoolerPart::AddToPool(SceneObject* go) {
    if (!go) {
        ::Log::Warning("No object given to add to a pool");
        return false;
    }
    IPoolable* poolable = go->GetComponent<IPoolable>();
    if (!poolable) {
        ::Log::Warning("No IPoolable implementation found: " + go->Name());
        return false;
    }
    PoolDefinition definition;
    definition.template_ = poolable;
    definition.templateObject = go;
    // Nothing is copied up front; the first spawn or peek makes the first instance.
    definition.initialInstanceCount = 0;
    definition.maxInstanceCount = 3;
    CreatePool(poolable, "", 0, 3);
    PoolDefinitions.push_back(std::move(definition));
    return true;
}

void PoolerPart::DestroyPool(const std::string& key) {
    auto it = pools.find(key);
    if (it == pools.end()) return;
    Pool& pool = *it->second;
    for (PoolableRef& idle : pool.queue) {
        if (IPoolable* item = idle.Get()) SceneObject::Destroy(&item->GetSceneObject());
    }
    // Only a template the pool loaded itself is destroyed with it; one supplied from the scene is
    // left alone.
    if (pool.templateLoaded) {
        if (IPoolable* loaded = pool.template_.Get()) SceneObject::Destroy(&loaded->GetSceneObject());
    }
    pool.Destroy();
    // Frees the Pool that the reference above points into, so it has to come last.
    pools.erase(it);
}

SceneObject& PoolerPart::TemplateShelf() {
    if (SceneObject* existing = shelf.Get()) return *existing;
    // Loaded templates sit under an inactive node, so they never wake.
    SceneObject* created = SceneObject::Create("Templates", &GetSceneObject());
    created->SetActive(false);
    shelf = created;
    return *created;
}

// Loads the template if there is none, copies it and marks the copy as idle. The result is not
// queued here: CreatePool and Head push it themselves.
IPoolable* PoolerPart::CreatePoolableObject(Pool& pool) {
    // True for a resource pool on its first demand, and again after Despawn or ReleaseIdle has
    // reset the template.
    if (!pool.template_) {
        SceneObject* loaded = nullptr;
        if (!pool.resource.empty() && Templates::Has(pool.resource)) {
            loaded = Templates::Instantiate(pool.resource, &TemplateShelf());
        }
        if (!loaded) {
            ::Log::Warning("Cannot load poolable object from resources: " + pool.resource);
            return nullptr;
        }
        ::Log::Info("Poolable template loaded from resources: " + pool.resource);
        IPoolable* poolable = loaded->GetComponent<IPoolable>();
        if (!poolable) {
            ::Log::Warning("Object is not poolable object: " + pool.resource);
            // template_ is still null at this point, so a failed load leaves nothing behind in the
            // pool and the next demand tries again.
            SceneObject::Destroy(loaded);
            return nullptr;
        }
        // Copies carry the template's name: the pool key, as for a template in the scene.
        loaded->SetName(pool.key);
        pool.template_ = poolable;
        // Marks the template as the pool's own, which is what lets DestroyPool, Despawn and
        // ReleaseIdle destroy it.
        pool.templateLoaded = true;
    }

    SceneObject& holder = GetSceneObject();
    SceneObject* copy = SceneObject::Instantiate(pool.template_->GetSceneObject(), &holder);
    IPoolable* item = copy ? copy->GetComponent<IPoolable>() : nullptr;
    if (!item) {
        ::Log::Warning("Cannot instantiate object from pool: " + pool.ToString());
        if (copy) SceneObject::Destroy(copy);
        return nullptr;
    }
    item->SetIsPooled(true);
    // Despawn receives only the instance and finds its pool through this key.
    item->SetPoolKey(pool.key);
    copy->SetActive(false);
    return item;
}

IPoolable* PoolerPart::Head(Pool& pool) {
    if (pool.PruneQueue() == 0) {
        IPoolable* created = CreatePoolableObject(pool);
        if (!created) return nullptr;
        pool.queue.push_back(created);
    }
    return pool.queue.front().Get();
}

// Looking can create an instance. It stays idle at the front of the queue, so a following spawn of
// the same key gets that same one.
IPoolable* PoolerPart::PeekItem(const std::string& key) {
    auto it = pools.find(key);
    if (it == pools.end()) {
        ::Log::Warning("Pooler does not contain " + key);
        return nullptr;
    }
    return Head(*it->second);
}

IPoolable* PoolerPart::SpawnItem(const std::string& key, Transform* parent, PoolTracker tracker, TypeCheck accepts,
                                 const std::string& typeName) {
    auto it = pools.find(key);
    if (it == pools.end()) {
        ::Log::Warning("Pooler does not contain " + key);
        return nullptr;
    }
    Pool& pool = *it->second;
    IPoolable* item = Head(pool);
    if (!item) return nullptr;
    // Checked before it leaves the queue, so a wrong request cannot lose the instance.
    if (accepts && !accepts(item)) {
        ::Log::Error("Pooler cannot hand out " + item->ToString() + " as " + typeName);
        return nullptr;
    }
    // Taken from the front while Despawn adds at the back, so the instance idle longest is reused
    // first.
    pool.queue.pop_front();
    // Must be cleared for an instance that is out, since Despawn ignores items still flagged as
    // pooled.
    item->SetIsPooled(false);
    // ReleaseIdle keeps a loaded template for as long as this set has entries.
    pool.spawned.insert(item);
    SceneObject& object = item->GetSceneObject();
    object.GetTransform().SetParent(parent, false);
    // Follows the parent change because local values are relative to the parent; the instance
    // starts without the offset it had before.
    object.GetTransform().ResetLocal();
    if (tracker) item->SetTracker(std::move(tracker));
    // Last, so the object's own activation sees it placed.
    object.SetActive(true);
    return item;
}

void PoolerPart::Despawn(IPoolable* item) {
    // The flag makes a second despawn of the same instance do nothing, so it cannot enter the
    // queue twice.
    if (!item || item->IsPooled()) return;
    auto it = pools.find(item->PoolKey());
    // Once its pool has been destroyed, an instance is left as it is.
    if (it == pools.end()) return;
    // Already on its way out (given back to a full pool, or its parent is being destroyed).
    if (!PoolableRef(item)) return;
    Pool& pool = *it->second;
    pool.spawned.erase(item);
    SceneObject& object = item->GetSceneObject();
    // Only idle instances count towards the limit, not those still out. With a maximum of 3, a
    // return that finds 2 idle is queued and one that finds 3 is destroyed. A negative maximum is
    // raised to 0 first, as the cast would otherwise turn it into a huge limit.
    if (pool.PruneQueue() < static_cast<size_t>(std::max(0, pool.maxCount))) {
        pool.queue.push_back(item);
        item->SetIsPooled(true);
        object.SetActive(false);
        object.GetTransform().SetParent(&GetSceneObject().GetTransform(), false);
        return;
    }
    SceneObject::Destroy(&object);
    if (pool.maxCount == 0 && pool.templateLoaded) {
        // Keep nothing of a pool that should hold nothing: the template is loaded again next time.
        if (IPoolable* loaded = pool.template_.Get()) SceneObject::Destroy(&loaded->GetSceneObject());
        pool.template_.Reset();
        pool.templateLoaded = false;
    }
}

size_t PoolerPart::ReleaseIdle(const std::set<std::string>& keep) {
    size_t released = 0;
    int emptied = 0;
    for (auto& [key, pool] : pools) {
        if (keep.count(key)) continue;
        size_t before = released;
        for (PoolableRef& idle : pool->queue) {
            if (IPoolable* item = idle.Get()) {
                SceneObject::Destroy(&item->GetSceneObject());
                ++released;
            }
        }
        pool->queue.clear();
        // An instance still out was made from the template and may come back to be copied again.
        if (pool->templateLoaded && pool->spawned.empty()) {
            if (IPoolable* loaded = pool->template_.Get()) {
                SceneObject::Destroy(&loaded->GetSceneObject());
                ++released;
            }
            pool->template_.Reset();
            pool->templateLoaded = false;
        }
        // Counts a pool only if it gave something up: two idle instances and a loaded template add
        // 3 to released and 1 to emptied.
        if (released > before) ++emptied;
    }
    if (released > 0)
        ::Log::Info("#Pooler# Released " + std::to_string(released) + " idle objects of " + std::to_string(emptied) +
                    " pools");
    return released;
}

}  // namespace Quillfen::Utils
