// The cut: the two slicer calls when the knife enters the object, the body swap, the end of a cut
// with the physics drop, and a Multicut cut broken off.
#include "content/BladeData.h"
#include "content/LevelData.h"
#include "gameplay/Bendable.h"
#include "gameplay/Blade.h"
#include "gameplay/Board.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameGoal.h"
#include "gameplay/GameHapticManager.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameShaderManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "slicer/SliceableObject.h"
#include "slicer/SlicerJobs.h"
#include "slicer/SlicerUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <iterator>
#include <limits>
#include <unordered_set>

namespace {

// Seconds a dropped slice lives before it is removed.
constexpr float DROPPED_SLICE_LIFETIME = 2.0f;

glm::vec3 SafeNormal(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec3(1.0f, 0.0f, 0.0f);
}

// Cell size for thinning hull points: a slice's outline to within 3 cm is all its fall needs.
constexpr float HULL_CELL = 0.03f;
// Directions in which the dropped slice's hull keeps the slice's farthest point. 128 spread
// evenly over the sphere lie about 18 degrees apart: the hull of those points stays within about
// 5 mm of the hull of all thinned points on a cake slice (1.5 cm at a loaf's rounded end), and it
// builds in a fraction of a millisecond, where the hull of every thinned point (hundreds of
// faces) stalled the drop frame for several.
constexpr int HULL_DIRECTIONS = 128;
// A thinning grid of more cells than this falls back to a hash set (an object far larger than
// the game's own).
constexpr size_t HULL_GRID_CELLS = size_t{1} << 22;

struct Directions {
    float x[HULL_DIRECTIONS];
    float y[HULL_DIRECTIONS];
    float z[HULL_DIRECTIONS];
};

// A Fibonacci spiral over the unit sphere.
const Directions& HullDirections() {
    static const Directions d = [] {
        Directions out{};
        const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
        for (int i = 0; i < HULL_DIRECTIONS; ++i) {
            float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / HULL_DIRECTIONS;
            float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            out.x[i] = std::cos(golden * static_cast<float>(i)) * r;
            out.y[i] = y;
            out.z[i] = std::sin(golden * static_cast<float>(i)) * r;
        }
        return out;
    }();
    return d;
}

// One vertex per HULL_CELL cell, of the vertices the mesh's triangles use (the slicer leaves
// unused slots at the origin, which would stretch the hull).
std::vector<glm::vec3> ThinnedVertices(const Mesh& mesh) {
    const auto& vertices = mesh.GetVertices();
    std::vector<char> used(vertices.size(), 0);
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        for (uint32_t i : mesh.GetIndices(s)) {
            if (i < used.size()) used[i] = 1;
        }
    }
    // The mesh's bounds are those of its referenced vertices; a cell index outside them (bounds
    // set by hand) is clamped to the grid, which only merges cells at its edge.
    Bounds bounds = mesh.GetBounds();
    if (bounds.IsEmpty()) {
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (used[i]) bounds.Encapsulate(vertices[i]);
        }
    }
    std::vector<glm::vec3> points;
    if (bounds.IsEmpty()) return points;
    const glm::vec3 lo = bounds.min;
    const glm::vec3 size = bounds.max - bounds.min;
    auto cells = [](float extent) { return std::floor(std::max(0.0, static_cast<double>(extent)) / HULL_CELL) + 1.0; };
    if (cells(size.x) * cells(size.y) * cells(size.z) <= static_cast<double>(HULL_GRID_CELLS)) {
        const auto nx = static_cast<size_t>(cells(size.x));
        const auto ny = static_cast<size_t>(cells(size.y));
        const auto nz = static_cast<size_t>(cells(size.z));
        constexpr float inverse = 1.0f / HULL_CELL;
        // Through int, not size_t: a float converts to int in one instruction (the grid's sides
        // are under HULL_GRID_CELLS). NaN and below the grid go to its first cell.
        auto cell = [](float c, float origin, size_t n) -> size_t {
            float f = (c - origin) * inverse;
            if (!(f > 0.0f)) return 0;
            if (f >= static_cast<float>(n - 1)) return n - 1;
            return static_cast<size_t>(static_cast<int>(f));
        };
        std::vector<char> taken(nx * ny * nz, 0);
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (!used[i]) continue;
            const glm::vec3& v = vertices[i];
            char& t = taken[(cell(v.z, lo.z, nz) * ny + cell(v.y, lo.y, ny)) * nx + cell(v.x, lo.x, nx)];
            if (!t) {
                t = 1;
                points.push_back(v);
            }
        }
        return points;
    }
    std::unordered_set<std::uint64_t> taken;
    auto key = [](float c) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(c / HULL_CELL)) & 0x1fffff); };
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!used[i]) continue;
        const glm::vec3& v = vertices[i];
        if (taken.insert(key(v.x) | key(v.y) << 21 | key(v.z) << 42).second) points.push_back(v);
    }
    return points;
}

// The points a dropped slice collides with: of its thinned vertices, the farthest in each of
// HULL_DIRECTIONS directions, so the hull is built in the drop frame without a stall.
std::vector<glm::vec3> HullPoints(const Mesh& mesh) {
    std::vector<glm::vec3> thinned = ThinnedVertices(mesh);
    if (thinned.size() <= static_cast<size_t>(HULL_DIRECTIONS)) return thinned;
    const Directions& d = HullDirections();
    float best[HULL_DIRECTIONS];
    std::uint32_t bestIndex[HULL_DIRECTIONS] = {};
    std::fill(std::begin(best), std::end(best), -std::numeric_limits<float>::infinity());
    for (size_t i = 0; i < thinned.size(); ++i) {
        const glm::vec3 p = thinned[i];
        for (int k = 0; k < HULL_DIRECTIONS; ++k) {
            float v = d.x[k] * p.x + d.y[k] * p.y + d.z[k] * p.z;
            if (v > best[k]) {
                best[k] = v;
                bestIndex[k] = static_cast<std::uint32_t>(i);
            }
        }
    }
    std::sort(std::begin(bestIndex), std::end(bestIndex));
    std::vector<glm::vec3> points;
    points.reserve(HULL_DIRECTIONS);
    for (int k = 0; k < HULL_DIRECTIONS; ++k) {
        if (k == 0 || bestIndex[k] != bestIndex[k - 1]) points.push_back(thinned[bestIndex[k]]);
    }
    return points;
}

// Moves an object by `offset` along its own axes, as a translation in self space does.
void TranslateSelf(Transform& t, const glm::vec3& offset) { t.SetPosition(t.Position() + t.TransformDirection(offset)); }

}  // namespace

std::shared_ptr<Mesh> Game::SliceOffBody(float a, float t, float& volume) {
    SceneObject* body = mainPart.Get();
    MeshRenderer* renderer = body ? body->GetComponent<MeshRenderer>() : nullptr;
    std::shared_ptr<Mesh> bodyMesh = renderer ? renderer->GetMesh() : nullptr;
    if (!bodyMesh || !bladeHolder) return nullptr;
    const LevelDef& def = *levelData->Def;
    Transform& bodyT = body->GetTransform();

    SlicerOptions options;
    options.planeSlice = SlicePlane(bodyT.InverseTransformPoint(bladeHolder->Position()),
                                    SafeNormal(bodyT.InverseTransformDirection(bladeHolder->Right())));
    options.offsetPivot = {0.5f * a, -cuttingEnd, 0.0f};
    options.cuts = static_cast<int>(std::lround(def.Resolution.x + t * (def.Resolution.y - def.Resolution.x)));
    glm::vec3 up = SafeNormal(bodyT.InverseTransformDirection({0.0f, 1.0f, 0.0f}));
    options.planeFrom = SlicePlane({0.0f, cuttingBegin, 0.0f}, up);
    options.planeTo = SlicePlane({0.0f, cuttingEnd, 0.0f}, up);
    options.uvMap = uvMap;
    options.flipCapX = false;
    options.spareArrays = &spareArrays;
    SliceResult slice = SlicerJobs::Slice(*bodyMesh, SLICE_CHANNELS, options, &submeshesCut);
    volume = slice.Volume;
    return std::shared_ptr<Mesh>(std::move(slice.Piece));
}

void Game::StartCutting() {
    if (state != KnifeState::NONE || !levelData) return;
    if (shaderManager) shaderManager->HintHide(false);
    const LevelDef& def = *levelData->Def;
    const GameDef& goal = levelData->Game();
    if (goal.UsePattern && cuttingType == static_cast<int>(SlicePosition::CutPositionType::GAME_END)) {
        if (GameController* gc = GameController::Instance()) {
            gc->EndGame(GameController::GameEnd::LOSE, LoseCause::FORBIDDEN_ZONE);
        }
        return;
    }
    const float x = bladePosition.x;
    const float y = bladePosition.y;
    float length = objectBounds.IsEmpty() ? 0.0f : objectBounds.max.x - objectBounds.min.x;
    float percent = length > 0.0f ? std::clamp((trayPosition - x) / length, 0.0f, 1.0f) : 0.0f;
    float a = trayPosition - x - lastCutPosition;
    if (a < def.Thickness.x) return;
    float span = def.Thickness.y - def.Thickness.x;
    float t = span > 0.0f ? std::clamp((a - def.Thickness.x) / span, 0.0f, 1.0f) : 1.0f;
    lastCutPosition = trayPosition - x;

    ::SliceableObject* object = sliceableObject.Get();
    SceneObject* body = mainPart.Get();
    if (!object || !object->mesh || !body) return;

    // 2. (begun first) The new body, always cut afresh from the whole object, on a worker
    // while this thread cuts the slice: the two calls share only their inputs, which nothing
    // changes until the body's call is done. Its caps' height ranges say where this cut loses
    // or scores.
    SliceResult newBody;
    SlicerOptions bodyOptions;
    const bool cutBody = object->mesh->SubMeshCount() > 0 && holder && bladeHolder;
    if (cutBody) {
        bodyOptions.planeSlice = SlicePlane(holder->InverseTransformPoint(bladeHolder->Position()),
                                            SafeNormal(holder->InverseTransformDirection(-bladeHolder->Right())));
        bodyOptions.offsetPivot = {trayPosition, 0.0f, 0.0f};
        bodyOptions.cuts = 0;
        bodyOptions.planeFrom = SlicePlane();
        bodyOptions.planeTo = SlicePlane();
        bodyOptions.uvMap = uvMap;
        bodyOptions.flipCapX = true;
    }
    // Declared after what the job writes, so leaving early waits for the job before those go.
    JobHandle bodyJob;
    if (cutBody) {
        const Mesh& whole = *object->mesh;
        bodyJob = JobSystem::Schedule(
            [&] { newBody = SlicerJobs::Slice(whole, SLICE_CHANNELS, bodyOptions, &submeshesCut); });
    }

    // 1. The slice, off the current body.
    float sliceVolume = 0.0f;
    std::shared_ptr<Mesh> sliceMesh = SliceOffBody(a, t, sliceVolume);
    if (!sliceMesh) return;
    cutFrame = Time::FrameCount();

    bendSpeed = 0.0f;
    hitBoard = false;
    lifted = false;
    state = KnifeState::CUTTING;
    bendPosition = y;
    if (Blade* b = blade.Get()) b->StartCutting();

    const Slice* prev = slices.empty() ? nullptr : &slices.back();
    const int n = static_cast<int>(object->materials.size());

    // The slice shows the object's body materials and the cut faces chosen for where it lies.
    MeshRenderer* bodyRenderer = body->GetComponent<MeshRenderer>();
    std::vector<std::shared_ptr<Material>> bodyMaterials =
        bodyRenderer ? bodyRenderer->GetMaterials() : object->materials;
    if (static_cast<int>(bodyMaterials.size()) > n) bodyMaterials.resize(n);
    auto sliceCross = object->GetCrossMaterials(percent, def.UseCrossOverrides, 0);
    SceneObject* sliceObject = SlicerUtils::CreateGameObject("slice", holder ? &holder->GetSceneObject() : nullptr,
                                                             sliceMesh, bodyMaterials, &sliceCross, object->castShadows);
    ::Bendable* bend = nullptr;
    if (sliceObject) {
        sliceObject->SetLayer(Layers::OBJECTS);
        sliceObject->GetTransform().SetPosition(body->GetTransform().Position());
        TranslateSelf(sliceObject->GetTransform(), {-0.5f * a, cuttingEnd, 0.0f});
        bend = sliceObject->AddComponent<::Bendable>();
    }

    float radius = std::max(sliceHeight, cuttingBegin - cuttingEnd);
    float angleMax = def.Bend.x + (def.Bend.y - def.Bend.x) * t;
    if (prev) {
        angleMax = prev->angleMax;
        radius = std::max(radius, prev->radius + a * std::numbers::pi_v<float>);
    }
    sliceHeight = cuttingBegin - cuttingEnd;

    Slice slice;
    slice.bendPosition = prev ? std::max(prev->bendPosition, cutPosition) : cutPosition;
    slice.angleMax = angleMax;
    slice.radius = radius;
    slice.volume = sliceVolume;
    slice.thickness = a;
    slice.fullCut = false;
    slice.object = sliceObject;
    slice.Bendable = bend;
    slices.push_back(slice);
    sliceCurrent = static_cast<int>(slices.size()) - 1;
    if (bend) bend->Init(radius, 0.2f * angleMax);

    // 2. The new body, done.
    bodyJob.Complete();
    std::shared_ptr<Mesh> bodyMesh(std::move(newBody.Piece));
    const float bodyVolume = newBody.Volume;

    // Only a piece this cut passes through has a cut face; a missed piece's record keeps its
    // zero range, which would lose (or score) at the bottom of every cut.
    auto opened = [&](int e) -> const CapRange* {
        const CapRange* cap = newBody.Cap(e);
        if (!cap || cap->Status != CapStatus::BUILT || !bodyMesh) return nullptr;
        int sub = newBody.CapSubmesh(e);
        return sub < bodyMesh->SubMeshCount() && !bodyMesh->GetIndices(sub).empty() ? cap : nullptr;
    };
    // Heights at which this cut loses, read from the cut faces of the listed pieces.
    losePosition = -1.0f;
    for (int e : goal.targetsLose) {
        if (e == -1) {
            losePosition = std::max(losePosition, 0.001f);  // cutting into the tray loses
            continue;
        }
        if (const CapRange* cap = opened(e)) losePosition = std::max(losePosition, cap->MaxPosition);
    }
    // Heights at which this cut scores: the bottoms of the target pieces, highest first.
    if (goal.mode == GameDef::GameMode::SUBMESH_CUT && !goal.targets.empty()) {
        cutTargets.clear();
        for (int e : goal.targets) {
            if (const CapRange* cap = opened(e)) cutTargets.push_back(cap->MinPosition);
        }
        std::sort(cutTargets.begin(), cutTargets.end(), std::greater<float>());
    }

    if (GameModel* model = Model()) model->RemainderSize.volume = bodyVolume;

    // The next slice takes about as many vertex slots as this one; the second of a level up to
    // 1.75 times the first, as it is the first to carry a cut face the planes subdivide.
    nextSliceSlots = std::max(nextSliceSlots, prev ? sliceMesh->VertexCount() * 9 / 8 : sliceMesh->VertexCount() * 7 / 4);

    startCutRoutine = StartRoutine(coDoStartCut(sliceObject, bodyMesh, percent, {-trayPosition, 0.0f, 0.0f}));
}

Routine Game::coDoStartCut(Ref<SceneObject> go, std::shared_ptr<Mesh> mesh, float cutPositionPercent, glm::vec3 offset) {
    // The new slice stays hidden until the old body goes, so the picture never shows both.
    if (SceneObject* s = go.Get()) s->SetActive(false);
    co_await EndOfFrame{};
    if (SceneObject* s = go.Get()) s->SetActive(true);
    if (SceneObject* old = mainPart.Get()) {
        old->SetActive(false);
        RecycleArrays(*old);
        SceneObject::Destroy(old);
    }
    mainPart.Reset();
    ::SliceableObject* object = sliceableObject.Get();
    if (!object || !levelData) co_return;
    auto bodyCross = object->GetCrossMaterials(cutPositionPercent, levelData->Def->UseCrossOverrides, 1);
    SceneObject* body = SlicerUtils::CreateGameObject("main", holder ? &holder->GetSceneObject() : nullptr, mesh,
                                                      object->materials, &bodyCross, object->castShadows);
    if (!body) co_return;
    body->SetLayer(Layers::OBJECTS);
    TranslateSelf(body->GetTransform(), offset);
    mainPart = body;
    prepareRoutine.Stop();
    prepareRoutine = StartRoutine(coPrepareArrays());
}

Routine Game::coPrepareArrays() {
    // A step a frame, in frames with time to spare: not in a frame that cut.
    do {
        co_await NextFrame{};
    } while (cutFrame == Time::FrameCount() || spareArrays.PrepareStep(nextSliceSlots, SLICE_CHANNELS));
}

void Game::DropSlice(Slice& slice, int index, int count) {
    SceneObject* o = slice.object.Get();
    if (!o) return;
    // Falling slices leave the moving tray holder: they belong to the bucket now.
    o->GetTransform().SetParent(&GetTransform(), true);
    if (MeshRenderer* r = o->GetComponent<MeshRenderer>(); r && r->GetMesh()) {
        o->AddComponent<ConvexHullCollider>(HullPoints(*r->GetMesh()));
    }
    auto* body = o->AddComponent<RigidBody>();
    body->SetUseGravity(true);
    body->SetDrag(2.0f);
    body->SetAngularDrag(0.5f);
    float k = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    body->AddForce((2.0f + 2.0f * k) * glm::vec3(1.0f, 0.2f, 0.0f), ForceMode::IMPULSE);
    body->AddTorque({0.0f, 0.0f, -2.0f}, ForceMode::IMPULSE);
    Ref<SceneObject> ref(o);
    Ref<Game> game(this);
    const int generation = levelGeneration;
    Tweens::DelayedCall(DROPPED_SLICE_LIFETIME, [ref, game, generation] {
        SceneObject* s = ref.Get();
        if (!s) return;
        if (Game* g = game.Get(); g && g->levelGeneration == generation) g->RecycleArrays(*s);
        SceneObject::Destroy(s);
    }).SetTarget(o);
    if (Board* b = board.Get()) b->DropObject();
}

void Game::RecycleArrays(SceneObject& piece) {
    MeshRenderer* renderer = piece.GetComponent<MeshRenderer>();
    if (!renderer) return;
    std::shared_ptr<Mesh> mesh = renderer->GetMesh();
    renderer->SetMesh(nullptr);
    // The object's own mesh (the level's first body) is held by the object too: left alone.
    spareArrays.Give(std::move(mesh));
}

void Game::EndCutting() {
    if (state != KnifeState::CUTTING || !levelData) return;
    state = KnifeState::NONE;
    RemoveCutSubmeshes();
    if (hapticManager) hapticManager->Stop();
    if (Blade* b = blade.Get()) b->EndCutting();
    const LevelDef& def = *levelData->Def;

    if (Slice* current = CurrentSlice()) {
        if (SceneObject* o = current->object.Get()) o->SetLayerRecursively(Layers::SLICES);
        current->bendPosition = bendPosition;
        current->fullCut = true;
        sliceCurrent = -1;
        cutPosition = bendPosition = RestHeight();
        if (levelData->Game().mode == GameDef::GameMode::SLICE_COUNT) {
            if (GameModel* model = Model()) model->AddScore(1, true);
        }
    }

    float thickness = 0.0f;
    float volume = 0.0f;
    const int count = static_cast<int>(slices.size());
    for (int i = count - 1; i >= 0; --i) {
        Slice& s = slices[i];
        if (!s.active) continue;
        s.active = false;
        thickness += s.thickness;
        volume += s.volume;
        if (def.RemoveCuts) DropSlice(s, i, count);
    }
    // The whole group counts as one cut.
    if (GameModel* model = Model()) model->AddCut({{thickness, volume}}, true);
    if (def.RemoveCuts) {
        slices.clear();
        sliceCurrent = -1;
    }
    bool ended = TryEndGame();
    // Praise only a cut that keeps the goal in reach: never the one that loses the level.
    if (!(ended && endVerdict == GameGoal::Verdict::LOSE)) {
        if (IGameDisplay* ui = GameController::UI()) ui->AddMessage();
    }
    if (!ended && shaderManager) shaderManager->HintUpdate(true);
}

void Game::CancelCutting() {
    if (state != KnifeState::CUTTING || !levelData || !levelData->Def->Multicut) return;
    state = KnifeState::NONE;
    if (hapticManager) hapticManager->Stop();
    if (Slice* current = CurrentSlice()) {
        current->bendPosition = bendPosition;
        cutPosition = bendPosition = RestHeight();
        if (SceneObject* o = current->object.Get()) o->SetLayerRecursively(Layers::SLICES);
        sliceCurrent = -1;
    }
    TryEndGame();
}
