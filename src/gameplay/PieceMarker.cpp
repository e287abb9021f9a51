/*
 * Watches the game each frame and reacts once to each new pairing of object and level. It first
 * gives the previously marked object its materials back, then measures the hidden forbidden pieces
 * along x. If there are some, it swaps in material copies that carry the span, on the object and
 * on the body already made from it.
 */
#include "gameplay/PieceMarker.h"

#include "content/LevelData.h"
#include "gameplay/Game.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "slicer_scene/SliceableObject.h"

#include <algorithm>

// Forgetting what was seen makes the next update with an object and a level in place apply the
// marking afresh.
void PieceMarker::Init(::Game* g) {
    game = g;
    seenObject = nullptr;
    seenLevel = nullptr;
}

bool PieceMarker::IsInside(const Mesh& mesh, int submesh) {
    Bounds others;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        if (s != submesh && !mesh.GetIndices(s).empty()) others.Encapsulate(mesh.GetSubMeshBounds(s));
    }
    const Bounds piece = mesh.GetSubMeshBounds(submesh);
    // With no other geometry there is nothing to hide behind, so the piece of a one-piece object
    // counts as outside.
    if (others.IsEmpty() || piece.IsEmpty()) return false;
    // A piece standing proud of the rest by a hair (ends that show on a cut face) is outside.
    constexpr float EPS = 1e-4f;
    for (int a = 0; a < 3; ++a) {
        if (piece.min[a] < others.min[a] - EPS || piece.max[a] > others.max[a] + EPS) return false;
    }
    return true;
}

std::optional<std::pair<float, float>> PieceMarker::HiddenSpan(const Mesh& mesh, const std::vector<int>& forbidden) {
    std::optional<std::pair<float, float>> span;
    for (int t : forbidden) {
        // The range check comes first because the indices come from the level and may not fit this
        // mesh.
        if (t < 0 || t >= mesh.SubMeshCount() || mesh.GetIndices(t).empty() || !IsInside(mesh, t)) continue;
        const Bounds b = mesh.GetSubMeshBounds(t);
        // The result is one span, gaps included: pieces at 0.1 to 0.2 and 0.5 to 0.6 give 0.1 to
        // 0.6.
        span = span ? std::make_pair(std::min(span->first, b.min.x), std::max(span->second, b.max.x))
                    : std::make_pair(b.min.x, b.max.x);
    }
    return span;
}

void PieceMarker::Restore() {
    if (::SliceableObject* o = markedObject.Get()) o->materials = originals;
    markedObject = nullptr;
    originals.clear();
}

// Restoring must come before the originals are saved, or a second level on the same object would
// save marked copies as originals. The pair is noted even when nothing is hidden, which spares
// repeating the search every frame.
void PieceMarker::Apply(::SliceableObject& object, const LevelData& level) {
    seenObject = &object;
    seenLevel = &level;
    Restore();
    std::optional<std::pair<float, float>> span;
    if (object.mesh) span = HiddenSpan(*object.mesh, level.Game().targetsLose);
    if (!span) return;
    markedObject = &object;
    originals = object.materials;
    std::vector<std::shared_ptr<Material>> marked;
    for (const auto& m : originals) {
        auto copy = m ? std::make_shared<Material>(*m) : nullptr;
        if (copy) {
            copy->EnableKeyword(KEYWORD);
            copy->SetVector(PROPERTY, {span->first, span->second, 0.0f, 0.0f});
        }
        // Empty slots are kept, so a copy has the same index as its original; the body's lookup
        // below relies on that.
        marked.push_back(copy);
    }
    object.materials = marked;
    // The body was made from the object before this frame: it takes the copies too.
    SceneObject* body = game.Get() ? game.Get()->Cut().MainPart() : nullptr;
    if (MeshRenderer* r = body ? body->GetComponent<MeshRenderer>() : nullptr) {
        auto mats = r->GetMaterials();
        for (auto& m : mats) {
            // Matched by pointer, so materials the body does not share with the object stay as
            // they are.
            auto it = std::find(originals.begin(), originals.end(), m);
            if (it != originals.end() && *it) m = marked[static_cast<size_t>(it - originals.begin())];
        }
        r->SetMaterials(mats);
    }
    Log::Info("#PieceMarker# Marked x " + std::to_string(span->first) + " to " + std::to_string(span->second));
}

void PieceMarker::Update() {
    ::Game* g = game.Get();
    if (!g) return;
    ::SliceableObject* object = g->SliceableObject();
    const LevelData* level = g->LevelData().get();
    if (!object || !level || (object == seenObject && level == seenLevel)) return;
    Apply(*object, *level);
}
