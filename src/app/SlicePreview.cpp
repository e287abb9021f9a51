/*
 * Cuts a level object with the real slicer and plays the knife's way down. Prepare finds the
 * source object and makes the visible body, Cut splits off a slice and replaces the body, and
 * ApplyBend poses slice and knife for a point in the cut. Update drives ApplyBend until Finish
 * ends the cut and moves the holder on by one step. cutTime links them: negative means idle, zero
 * or more means a cut is running.
 */
#include "app/SlicePreview.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/SlicerJobs.h"
#include "slicer_scene/SliceableObject.h"
#include "slicer_scene/SlicerUtils.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr VertexData CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;
constexpr int PROFILE_HEIGHT = 512;
}  // namespace

SceneObject* SlicePreview::Body() const {
    return body;
}
SceneObject* SlicePreview::LastSlice() const {
    return slice;
}

void SlicePreview::Start() {
    Prepare();
}

// Runs its work once: a set source marks it as done. A failure puts source back to null, so the
// next Cut tries again.
bool SlicePreview::Prepare() {
    if (source) return true;
    source = GetSceneObject().GetComponentInChildren<SliceableObject>(true);
    if (!source || !source->mesh) {
        Log::Warning("#SlicePreview# nothing to cut under " + GetSceneObject().Name());
        source = nullptr;
        return false;
    }
    knife = nullptr;
    // A prefix test on the template name; if several roots match, the last one wins. Cuts also
    // work without a knife, as ApplyBend tests for it.
    for (Transform* t : GetSceneObject().GetScene()->Roots()) {
        if (t->GetSceneObject().TemplateName().rfind("Knife", 0) == 0) knife = &t->GetSceneObject();
    }
    if (knife) knifeRest = knife->GetTransform().Position().y;
    // As the level does: the template object stays hidden as the source, a body "main" shows it.
    source->Init();
    body = SlicerUtils::CreateGameObject("main", &GetSceneObject(), source->mesh, source->materials, nullptr,
                                         source->castShadows);
    body->SetLayer(Layers::OBJECTS);
    // Taken from the uncut body and not updated later, so percentages and cap mapping refer to the
    // whole object at every cut.
    bounds = body->GetComponent<MeshRenderer>()->GetBounds();
    source->BuildSideMap(bounds, PROFILE_HEIGHT);
    uvMap.useGlobal = source->UseGlobalUV;
    // The cut plane is square to x, so z and y are the two axes that run across a cap.
    uvMap.minGlobal = {bounds.min.z, bounds.min.y};
    uvMap.maxGlobal = {bounds.max.z, bounds.max.y};
    return true;
}

bool SlicePreview::Cut() {
    if (!Prepare() || cutTime >= 0.0f) return false;
    Transform& holder = GetTransform();
    float tray = holder.Position().x;
    float knifeX = 0.0f;
    // The holder's x is the length already past the knife, and lastCut is how much of it earlier
    // cuts took. With the holder at 0.6 after a cut at 0.3, this slice is 0.3 thick.
    float a = tray - knifeX - lastCut;
    glm::vec3 size = bounds.max - bounds.min;
    // Stops when the holder has not moved on since the last cut, or when the whole object is past
    // the knife.
    if (a <= 0.0f || tray - knifeX >= size.x) return false;
    float percent = std::clamp((tray - knifeX) / size.x, 0.0f, 1.0f);

    SlicePosition probe;
    source->TryGetPosition(knifeX, bounds, probe);
    // A negative top means that the object has no height to cut at the knife's position.
    if (probe.top < 0.0f) {
        Log::Warning("#SlicePreview# the knife is not over the object");
        return false;
    }
    cutBegin = probe.top;
    cutEnd = probe.bottom;
    lastCut = tray - knifeX;

    const Transform& bodyT = body->GetTransform();
    auto bodyMesh = body->GetComponent<MeshRenderer>()->GetMesh();
    SlicerOptions so;
    // The slicer works in the mesh's own space, so the knife's plane, at world x = 0 and facing
    // +x, is brought into the body's space first.
    so.planeSlice = SlicePlane(bodyT.InverseTransformPoint({knifeX, 0.0f, 0.0f}),
                               glm::normalize(bodyT.InverseTransformDirection({1, 0, 0})));
    so.offsetPivot = {0.5f * a, -cutEnd, 0.0f};
    so.cuts = bendCuts;
    glm::vec3 up = glm::normalize(bodyT.InverseTransformDirection({0, 1, 0}));
    so.planeFrom = SlicePlane({0.0f, cutBegin, 0.0f}, up);
    so.planeTo = SlicePlane({0.0f, cutEnd, 0.0f}, up);
    so.uvMap = uvMap;
    so.flipCapX = false;
    SliceResult sliced = SlicerJobs::Slice(*bodyMesh, CHANNELS, so);
    std::unique_ptr<Mesh> sliceMesh = std::move(sliced.Piece);
    const float sliceVolume = sliced.Volume;
    if (!sliceMesh) return false;

    // The slice draws with its own material instances: the bend is per slice.
    sliceMaterials.clear();
    // ApplyBend writes into these copies, while the body goes on drawing with source->materials.
    // Null entries keep their place, so the list stays in the source's order, with the
    // cross-section materials after it.
    for (auto& m : source->materials) sliceMaterials.push_back(m ? std::make_shared<Material>(*m) : nullptr);
    auto cross = source->GetCrossMaterials(percent, true, 0);
    for (auto& m : cross) sliceMaterials.push_back(m ? std::make_shared<Material>(*m) : nullptr);
    slice = SlicerUtils::CreateGameObject(
        "slice", &GetSceneObject(), std::shared_ptr<Mesh>(std::move(sliceMesh)),
        std::vector<std::shared_ptr<Material>>(sliceMaterials.begin(),
                                               sliceMaterials.begin() + static_cast<long>(source->materials.size())),
        nullptr, source->castShadows);
    slice->GetComponent<MeshRenderer>()->SetMaterials(sliceMaterials);
    slice->GetTransform().SetPosition(bodyT.Position());
    // Undoes the pivot offset given to the slicer (half the thickness in x, cutEnd in y), so the
    // slice appears where it was cut.
    slice->GetTransform().SetLocalPosition(slice->GetTransform().LocalPosition() + glm::vec3(-0.5f * a, cutEnd, 0.0f));
    slice->SetLayer(Layers::SLICES);
    for (auto& m : sliceMaterials) {
        if (!m) continue;
        m->EnableKeyword("BOOLEAN_BEND_ON");
        // The floor keeps the bend height above zero: a cut only 0.02 high still gets 0.05.
        m->SetFloat("_BendHeight", std::max(0.05f, cutBegin - cutEnd));
    }

    // The new body: cut afresh from the whole object, facing the other way.
    auto data = SlicerJobs::BuildData(source->mesh.get(), CHANNELS);
    if (data && !data->empty()) {
        SlicerOptions bo;
        glm::vec3 knifeLocal = holder.InverseTransformPoint({knifeX, 0.0f, 0.0f});
        bo.planeSlice = SlicePlane(knifeLocal, -glm::normalize(holder.InverseTransformDirection({1, 0, 0})));
        bo.offsetPivot = {tray, 0.0f, 0.0f};
        bo.uvMap = uvMap;
        bo.flipCapX = true;
        std::unique_ptr<Mesh> bodyNew = SlicerJobs::Slice(*data, bo).Piece;
        auto bodyCross = source->GetCrossMaterials(percent, true, 1);
        // bodyT refers to the old body's transform, so that body may go only now, after the slice
        // has been placed by it.
        SceneObject::Destroy(body);
        body = SlicerUtils::CreateGameObject("main", &GetSceneObject(), std::shared_ptr<Mesh>(std::move(bodyNew)),
                                             source->materials, &bodyCross, source->castShadows);
        if (body) {
            body->SetLayer(Layers::OBJECTS);
            // The reverse of the pivot offset above. Holder at tray plus local -tray puts the new
            // body's origin at world x = 0, on the knife's plane.
            body->GetTransform().SetLocalPosition({-tray, 0.0f, 0.0f});
        }
    }
    ++cutCount;
    cutTime = 0.0f;
    ApplyBend(0.0f);
    Log::Info("#SlicePreview# cut " + std::to_string(cutCount) + ": " + std::to_string(a) + " thick, volume " +
              std::to_string(sliceVolume));
    return body != nullptr;
}

// t: 0 at the top of the cut, 1 at the bottom. The bend axis follows the knife down and the curl
// grows from a fifth of its angle to all of it, as in play.
void SlicePreview::ApplyBend(float t) {
    // Example with cutBegin 1.0, cutEnd 0.2, bendAngle 0.2 and t 0.5: front is 0.6, the angle 0.2
    // * 0.6 = 0.12 and the bend offset 0.4.
    float front = cutBegin + (cutEnd - cutBegin) * t;
    for (auto& m : sliceMaterials) {
        if (!m) continue;
        m->SetFloat("_BendAngle", bendAngle * (0.2f + 0.8f * t));
        m->SetVector("_BendOffset", {0.0f, front - cutEnd, 0.0f, 0.0f});
    }
    if (knife) {
        // The finished cut sends the knife straight back to its rest height.
        float y = t < 1.0f ? front : knifeRest;
        knife->GetTransform().SetPosition({0.0f, y, 0.0f});
    }
}

void SlicePreview::Finish() {
    if (cutTime < 0.0f) return;
    // Poses the end state even when the animation is cut short, so an early Finish leaves the same
    // slice as a full run.
    ApplyBend(1.0f);
    cutTime = -1.0f;
    // Carry the object on so that the next cut has something past the knife.
    GetTransform().SetPosition(GetTransform().Position() + glm::vec3(step, 0.0f, 0.0f));
}

void SlicePreview::Update() {
    if (cutTime >= 0.0f) {
        cutTime += Time::DeltaTime();
        float t = std::min(1.0f, cutTime / cutSeconds);
        ApplyBend(t);
        if (t >= 1.0f) Finish();
        // Touches that begin during a cut are dropped, not queued.
        return;
    }
    for (int i = 0; i < Input::TouchCount(); ++i) {
        if (Input::GetTouch(i).phase == TouchPhase::BEGAN) {
            Cut();
            break;
        }
    }
}
