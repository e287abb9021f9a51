#include "gameplay/SliceGroup.h"

#include "content/LevelData.h"
#include "gameplay/Bendable.h"
#include "gameplay/Board.h"
#include "gameplay/Game.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <unordered_set>

namespace {

// Seconds a dropped slice lives before it is removed.
constexpr float DROPPED_SLICE_LIFETIME = 2.0f;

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
    auto key = [](float c) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(c / HULL_CELL)) & 0x1fffff);
    };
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

}  // namespace

void SliceGroup::StartBend(float y) {
    bendSpeed = 0.0f;
    bendPosition = y;
}

void SliceGroup::Add(SceneObject* object, ::Bendable* bend, float thickness, float volume, float t, float height,
                     float cutPosition) {
    const LevelDef& def = *game.Stage().LevelData()->Def;
    const Slice* prev = slices.empty() ? nullptr : &slices.back();
    float radius = std::max(sliceHeight, height);
    float angleMax = def.Bend.x + (def.Bend.y - def.Bend.x) * t;
    if (prev) {
        angleMax = prev->angleMax;
        radius = std::max(radius, prev->radius + thickness * std::numbers::pi_v<float>);
    }
    sliceHeight = height;

    Slice slice;
    slice.bendPosition = prev ? std::max(prev->bendPosition, cutPosition) : cutPosition;
    slice.angleMax = angleMax;
    slice.radius = radius;
    slice.volume = volume;
    slice.thickness = thickness;
    slice.fullCut = false;
    slice.object = object;
    slice.Bendable = bend;
    slices.push_back(slice);
    sliceCurrent = static_cast<int>(slices.size()) - 1;
    if (bend) bend->Init(radius, 0.2f * angleMax);
}

void SliceGroup::UpdateBend(float dt, float cutPosition, float cutBegin, float cutEnd) {
    const LevelDef& def = *game.Stage().LevelData()->Def;
    if (def.BendSpeed < 0.0f) {
        bendPosition = cutPosition;
    } else {
        bendSpeed = std::max(bendSpeed + def.BendAccel * dt, def.BendSpeed);
        bendPosition = std::max(bendPosition - bendSpeed * dt, cutPosition);
    }
    if (slices.size() >= 2) bendPosition = std::max(bendPosition, slices[slices.size() - 2].bendPosition);
    if (Slice* current = Current()) {
        float span = cutEnd - cutBegin;
        float t = std::fabs(span) > 1e-6f ? std::clamp((bendPosition - cutBegin) / span, 0.0f, 1.0f) : 1.0f;
        if (::Bendable* bend = current->Bendable.Get()) bend->SetAngle(current->angleMax * (0.2f + 0.8f * t));
    }
}

void SliceGroup::PlaceBendAxis() const {
    if (sliceCurrent < 0 || sliceCurrent >= static_cast<int>(slices.size())) return;
    if (::Bendable* bend = slices[sliceCurrent].Bendable.Get()) bend->SetAxisPosition(bendPosition);
}

bool SliceGroup::FinishCurrent(bool fullCut, float rest) {
    Slice* current = Current();
    if (!current) return false;
    if (SceneObject* o = current->object.Get()) o->SetLayerRecursively(Layers::SLICES);
    current->bendPosition = bendPosition;
    if (fullCut) current->fullCut = true;
    sliceCurrent = -1;
    bendPosition = rest;
    return true;
}

SliceGroup::Sum SliceGroup::Close(bool drop) {
    Sum sum;
    const int count = static_cast<int>(slices.size());
    for (int i = count - 1; i >= 0; --i) {
        Slice& s = slices[i];
        if (!s.active) continue;
        s.active = false;
        sum.thickness += s.thickness;
        sum.volume += s.volume;
        if (drop) Drop(s, i, count);
    }
    return sum;
}

void SliceGroup::ForgetDropped() {
    slices.clear();
    sliceCurrent = -1;
}

void SliceGroup::Clear() {
    for (auto it = slices.rbegin(); it != slices.rend(); ++it) {
        if (SceneObject* o = it->object.Get()) SceneObject::Destroy(o);
    }
    slices.clear();
    sliceCurrent = -1;
    sliceHeight = 0.0f;
    bendSpeed = 0.0f;
}

void SliceGroup::Drop(Slice& slice, int index, int count) {
    SceneObject* o = slice.object.Get();
    if (!o) return;
    // Falling slices leave the moving tray holder: they belong to the bucket now.
    o->GetTransform().SetParent(&game.GetTransform(), true);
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
    Ref<Game> owner(&game);
    const int generation = game.Cut().Arrays().Generation();
    Tweens::DelayedCall(DROPPED_SLICE_LIFETIME, [ref, owner, generation] {
        SceneObject* s = ref.Get();
        if (!s) return;
        if (Game* g = owner.Get(); g && g->Cut().Arrays().Generation() == generation) g->Cut().Arrays().Recycle(*s);
        SceneObject::Destroy(s);
    }).SetTarget(o);
    if (Board* b = game.Stage().CurrentBoard()) b->DropObject();
}
