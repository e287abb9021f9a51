/*
 * Renders the contents of a holder node into a new texture with a dedicated camera. A static call
 * is passed to the current instance, which moves the active nodes onto the snapshot layer, frames
 * them by their bounds, renders, and then undoes the layer, the camera target and the active
 * render texture. The node list filled during preparation is what the clean-up walks, so the two
 * steps belong together. Between snapshots the camera is kept disabled.
 */
#include "slicer_scene/SnapshotFactory.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

SnapshotFactory* SnapshotFactory::Instance = nullptr;

namespace {
constexpr float DEG_TO_RAD = 0.017453292f;

// Depth first, parents before children. An inactive node ends the descent, so its whole branch
// keeps its layer.
void CollectActive(Transform* t, std::vector<Transform*>& out) {
    if (!t->GetSceneObject().ActiveInHierarchy()) return;
    out.push_back(t);
    for (Transform* c : t->Children()) CollectActive(c, out);
}
}  // namespace

void SnapshotFactory::Awake() {
    Instance = this;
    list.reserve(16);
    listMesh.reserve(16);
    if (cameraRender) cameraRender->SetEnabled(false);
}

// The scene set-up assigns the camera after the component exists; it is off from the first frame.
void SnapshotFactory::Start() {
    if (cameraRender) cameraRender->SetEnabled(false);
}

// Another instance may have taken over in its Awake; its pointer must survive this one's end.
void SnapshotFactory::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::unique_ptr<RenderTexture> SnapshotFactory::Snapshot(glm::vec2 size, glm::vec3 offset, glm::vec3 rotation,
                                                         const std::string& cache) {
    if (!Instance) return nullptr;
    return Instance->SnapshotInternal(size, offset, rotation, cache);
}

Transform* SnapshotFactory::Holder() {
    return Instance ? Instance->holder : nullptr;
}

void SnapshotFactory::OnSnapshot() {
    SnapshotInternal({static_cast<float>(width), static_cast<float>(height)}, {}, {}, fileName);
}

void SnapshotFactory::OnPositionCamera() {
    DoPositionCamera({static_cast<float>(width), static_cast<float>(height)}, {}, {});
}

void SnapshotFactory::DoPositionCamera(glm::vec2 size, glm::vec3 offset, glm::vec3 rotation) {
    Prepare(size, offset, rotation, true);
}

// Needs cameraRender to be set. With `frame` false the camera keeps its placement and gets just
// the aspect.
int SnapshotFactory::Prepare(glm::vec2 size, glm::vec3 offset, glm::vec3 rotation, bool frame) {
    cameraRender->SetEnabled(true);
    list.clear();
    if (holder) CollectActive(holder, list);
    int restore = Layers::DEFAULT;
    bool first = true;
    // The walk runs backwards, so the one layer remembered is that of the last collected node. It
    // is later given to all of them, which means the contents should share a layer. The holder
    // keeps its own.
    for (size_t i = list.size(); i-- > 0;) {
        SceneObject& o = list[i]->GetSceneObject();
        if (list[i] == holder) continue;
        if (first) {
            restore = o.Layer();
            first = false;
        }
        o.SetLayer(Layers::SNAPSHOT);
    }
    float aspect = size.x / size.y;
    cameraRender->SetAspect(aspect);
    if (!frame) return restore;

    listMesh = holder ? holder->GetSceneObject().GetComponentsInChildren<MeshRenderer>() : std::vector<MeshRenderer*>{};
    Log::Info("#SnapshotFactory# renderers: " + std::to_string(listMesh.size()));
    Bounds b;
    for (MeshRenderer* r : listMesh) b.Encapsulate(r->GetBounds());
    if (b.IsEmpty()) b.min = b.max = glm::vec3(0.0f);
    glm::vec3 center = (b.min + b.max) * 0.5f;
    float r = glm::length((b.max - b.min) * 0.5f);
    // The field of view is vertical, so a picture narrower than high needs more distance to fit
    // the bounding sphere sideways: aspect 0.5 gives k = 2 and doubles the distance, aspect 2
    // leaves k = 1.
    float k = std::max(1.0f, 1.0f / aspect);
    float t = std::tan(cameraRender->fieldOfView * 0.5f * DEG_TO_RAD);
    glm::vec3 off = offset * r;

    Transform& cam = cameraRender->GetTransform();
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 pos = center + glm::vec3(0.0f, 0.0f, -r * k / t);
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Position and orientation are turned by the same quaternion at each step, so the camera
    // orbits the centre and keeps facing it. A y rotation of 90 takes it from -z to -x of the
    // centre, looking along +x.
    for (int i = 0; i < 3; ++i) {
        glm::quat q = glm::angleAxis(rotation[i] * DEG_TO_RAD, axes[i]);
        pos = center + q * (pos - center);
        rot = q * rot;
    }
    pos += rot * off;
    cam.SetPosition(pos);
    cam.SetRotation(rot);
    // Moving forward by off.z brings the contents nearer, hence the minus. The clip planes reach
    // two radii either way: with r = 1 and dist = 1.73 near is held at 0.01 and far is 3.73. The
    // lower limits also keep a valid range when the radius is 0.
    float dist = r * k / t - off.z;
    cameraRender->nearClipPlane = std::max(0.01f, dist - 2.0f * r);
    cameraRender->farClipPlane = std::max(1.0f, dist + 2.0f * r);
    return restore;
}

std::unique_ptr<RenderTexture> SnapshotFactory::SnapshotInternal(glm::vec2 size, glm::vec3 offset, glm::vec3 rotation,
                                                                 const std::string&) {
    int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
    auto texture = std::make_unique<RenderTexture>(w, h, 32);
    if (!texture->IsCreated()) {
        texture->antiAliasing = 8;
        texture->useMipMap = false;
        texture->filterMode = FilterMode::BILINEAR;
    }
    if (!cameraRender) {
        Log::Warning("#SnapshotFactory# No camera to render with");
        return texture;
    }
    int restore = Prepare(size, offset, rotation, autoPositionCamera);

    RenderTexture* previous = RenderTexture::Active();
    texture->Clear(1.0f, 1.0f, 1.0f, 1.0f);
    cameraRender->targetTexture = texture.get();
    if (shader)
        cameraRender->RenderWithShader(shader);
    else
        cameraRender->Render();
    // The caller owns the texture and may free it at any time, so the camera must not keep the
    // pointer.
    cameraRender->targetTexture = nullptr;
    RenderTexture::SetActive(previous);

    for (Transform* t : list) {
        if (t == holder) continue;
        SceneObject& o = t->GetSceneObject();
        // A node that has been given another layer in the meantime keeps it.
        if (o.Layer() == Layers::SNAPSHOT) o.SetLayer(restore);
    }
    // The lists hold raw pointers, which must not outlast the nodes they point to.
    list.clear();
    listMesh.clear();
    cameraRender->SetEnabled(false);
    return texture;
}
