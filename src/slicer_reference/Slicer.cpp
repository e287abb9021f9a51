/*
 * Cuts a mesh along one plane and builds a new mesh from the resulting triangles plus one cap
 * record per submesh. The records pass through cutting, capping, seam splitting, volume summing,
 * optional subdivision and mesh building, in that order. One counter, the highest vertex id in
 * use, is carried through the steps that add vertices. The list starts with n body records and
 * gains n cap records, with cap k at n + k.
 */
#include "slicer_reference/Slicer.h"

#include <cassert>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "slicer/BandCutter.h"
#include "slicer/BuildMeshJob.h"
#include "slicer/MeshDecomposer.h"
#include "slicer/SeamSplitter.h"
#include "slicer/SlicePipeline.h"
#include "slicer/TrianglesSumJob.h"
#include "slicer_reference/CutTriangle.h"
#include "slicer_reference/SlicerCapping.h"

// All records index the same vertex list, so each starts with the same highest id. A null mesh
// gives nullopt, a mesh without submeshes an empty list.
std::optional<Slicer::SubmeshList> Slicer::BuildData(const Mesh* mesh, VertexData vertexData) {
    if (!mesh) {
        return std::nullopt;
    }
    MeshDecomposer reader(*mesh, vertexData);
    SubmeshList result;
    for (int k = 0; k < mesh->SubMeshCount(); ++k) {
        const std::vector<uint32_t>& indices = mesh->GetIndices(k);
        auto record = std::make_unique<Submesh>();
        record->vertexData = vertexData;
        // This is the highest id, not a count: 24 vertices give 23.
        record->maxVerticeId = static_cast<int32_t>(reader.VertexCount()) - 1;
        record->triangles.reserve(indices.size() / 3);
        reader.GatherValid(indices, [&](const Triangle& t) { record->triangles.push_back(t); });
        const size_t before = indices.size() / 3;
        // 14 indices, for example, hold 4 whole triangles and 2 trailing indices, which are
        // reported even if all 4 triangles are valid.
        if (record->triangles.size() != before || indices.size() % 3 != 0) {
            Log::Warning("#Slicer# BuildData: submesh " + std::to_string(k) + " has " +
                         std::to_string(before - record->triangles.size()) +
                         " triangles with vertex indices outside 0.." + std::to_string(reader.VertexCount()) + " and " +
                         std::to_string(indices.size() % 3) + " trailing indices; they are left out");
        }
        result.push_back(std::move(record));
    }
    return result;
}

SliceResult Slicer::Slice(const Mesh& mesh, VertexData vertexData, const SlicerOptions& options,
                          const std::set<int>* clearSubmeshes) {
    // The mesh is a reference, so BuildData gets no null pointer and the optional always holds a
    // list here.
    std::optional<SubmeshList> data = BuildData(&mesh, vertexData);
    return Slice(*data, options, clearSubmeshes);
}

SliceResult Slicer::Slice(SubmeshList& data, const SlicerOptions& options, const std::set<int>* clearSubmeshes) {
    // Where asserts are compiled out, an empty list gives a default result instead of reaching
    // data[0].
    assert(!data.empty() && "a slice needs at least one submesh record");
    if (data.empty()) {
        return {};
    }
    // Taken before SliceInternal appends the caps, so n stays the number of body records.
    const size_t n = data.size();
    const std::vector<CapRange> caps = SliceInternal(data, options, clearSubmeshes);
    std::vector<std::span<const Triangle>> lists;
    for (const auto& record : data) {
        lists.push_back(record->triangles);
    }
    // Bodies and caps are summed together, since signed volumes add up to the enclosed volume only
    // over a closed surface. The spans point into the records' lists, which InsertInternal
    // replaces, so they must not be read after this.
    const double volume = TrianglesSumJob::SumVolumes(lists, false);
    if (options.cuts >= 1) {
        InsertInternal(data, SlicePipeline::SubdivisionPlanes(options));
    }
    std::unique_ptr<Mesh> mesh = CreateMesh(data, options.offsetPivot);
    // clear() keeps the capacity, and shrink_to_fit() asks for it to be given back. The cap
    // positions stay in the records for the loop below.
    for (auto& record : data) {
        record->triangles.clear();
        record->triangles.shrink_to_fit();
    }
    SliceResult result;
    result.Piece = std::move(mesh);
    result.Volume = static_cast<float>(volume);
    for (size_t k = 0; k < n; ++k) {
        // With two submeshes the caps are records 2 and 3.
        result.Caps.push_back({data[n + k]->minPosition, data[n + k]->maxPosition, caps[k].Status, caps[k].Crossings});
    }
    return result;
}

// Cuts every body record first, then builds the caps from the edges collected per submesh, then
// splits body triangles where the caps report it. Returns one status per submesh.
std::vector<CapRange> Slicer::SliceInternal(SubmeshList& data, const SlicerOptions& options,
                                            const std::set<int>* clearSubmeshes) {
    // Carried from record to record, so that new vertices of different submeshes never share an
    // id.
    int32_t counter = data[0]->maxVerticeId;
    const size_t n = data.size();
    const int32_t vertexData = static_cast<int32_t>(data[0]->vertexData);
    std::vector<std::vector<Edge>> edges(n);
    for (size_t i = 0; i < n; ++i) {
        Submesh& record = *data[i];
        // A cleared submesh leaves its edge list empty, so its cap record stays empty and its
        // status keeps the default.
        if (clearSubmeshes && clearSubmeshes->count(static_cast<int>(i))) {
            record.triangles.clear();
            continue;
        }
        CutTriangle cut;
        cut.VertexData = vertexData;
        cut.Triangles = record.triangles;
        cut.plane = options.planeSlice;
        cut.doSlice = true;
        // cut.Triangles is a view of record.triangles, so the output needs its own list and
        // replaces the input only after Execute.
        std::vector<Triangle> kept;
        counter = cut.Execute(counter, edges[i], kept);
        for (Triangle& t : kept) {
            t.CalculateSignedVolume();
        }
        record.triangles = std::move(kept);
    }

    int32_t c = counter;
    // One working copy serves all caps; building a cap can overwrite its local range, whose y ends
    // are stored right after as that cap's positions.
    UVMap uvMap = options.uvMap;
    std::vector<CapRange> status(n);
    std::vector<CapBuilder::Seam> seams(n);
    for (size_t k = 0; k < n; ++k) {
        auto cap = std::make_unique<Submesh>();
        cap->vertexData = data[0]->vertexData;
        if (!edges[k].empty()) {
            try {
                TextureRegion region = SlicePipeline::CapRegion(options.flipCapX);
                c = SlicerCapping::MonotoneChain(edges[k], cap->triangles, c, options.planeSlice.normal, region, uvMap,
                                                 &seams[k]);
                cap->minPosition = uvMap.minLocal.y;
                cap->maxPosition = uvMap.maxLocal.y;
                status[k].Status = CapStatus::BUILT;
                status[k].Crossings = seams[k].crossings;
            } catch (const std::exception& e) {
                cap->triangles.clear();
                seams[k].splits.clear();
                status[k].Status = CapStatus::FAILED;
                SlicePipeline::LogCapError(e.what(), "Slicer::SliceInternal", k);
            }
        }
        // Appended even when empty or failed, which keeps cap k at n + k.
        data.push_back(std::move(cap));
    }
    // Only the body records are split, after all caps have taken their ids, so the counter simply
    // continues.
    for (size_t k = 0; k < n; ++k) {
        c = SeamSplitter::Apply(data[k]->triangles, seams[k].splits, c, vertexData);
    }
    // Later steps read the highest id from data[0] alone, so every record gets the final value.
    for (auto& record : data) {
        record->maxVerticeId = c;
    }
    return status;
}

// Cuts the triangles of all records along the given planes and stores the new highest id in each
// record. It builds no caps.
void Slicer::InsertInternal(SubmeshList& data, const std::vector<SlicePlane>& planes) {
    if (data.empty()) {
        return;
    }
    int32_t counter = data[0]->maxVerticeId;
    if (BandCutter::Applies(planes)) {
        // Parallel planes: every triangle cut once into the strips between them.
        const BandCutter cutter(planes);
        BandCutter::Scratch scratch;
        for (auto& record : data) {
            const int32_t vertexData = static_cast<int32_t>(record->vertexData);
            std::vector<Triangle> pieces;
            pieces.reserve(record->triangles.size());
            for (const Triangle& t : record->triangles) {
                // Count gives the exact room that Cut has to fill, as the assert checks. The write
                // pointer is taken after the resize, which may move the buffer.
                const size_t at = pieces.size();
                pieces.resize(at + cutter.Count(t, scratch).triangles);
                Triangle* out = pieces.data() + at;
                cutter.Cut(t, vertexData, counter, out, scratch);
                assert(out == pieces.data() + pieces.size());
            }
            record->triangles = std::move(pieces);
        }
        for (auto& record : data) {
            record->maxVerticeId = counter;
        }
        return;
    }
    // Each plane cuts the pieces left by the planes before it, so the order of planes and records
    // decides which ids new vertices get.
    for (const SlicePlane& plane : planes) {
        for (auto& record : data) {
            CutTriangle cut;
            cut.VertexData = static_cast<int32_t>(record->vertexData);
            cut.Triangles = record->triangles;
            cut.plane = plane;
            cut.doSlice = false;
            // Execute needs an edge list, but no cap follows here, so it is thrown away.
            std::vector<Edge> noEdges;
            std::vector<Triangle> pieces;
            pieces.reserve(record->triangles.size());
            counter = cut.Execute(counter, noEdges, pieces);
            record->triangles = std::move(pieces);
        }
    }
    for (auto& record : data) {
        record->maxVerticeId = counter;
    }
}

// Returns null when no record has a triangle, so a slice can end without a Piece. Otherwise each
// record becomes the submesh of the same index, empty caps included, over one shared set of vertex
// arrays.
std::unique_ptr<Mesh> Slicer::CreateMesh(SubmeshList& meshes, const glm::vec3& offsetPivot) {
    size_t total = 0;
    for (const auto& record : meshes) {
        total += record->triangles.size();
    }
    if (total < 1) {
        Log::Warning("Not enough triangles: " + std::to_string(total));
        return nullptr;
    }
    SlicePipeline::MeshArrays arrays(meshes[0]->vertexData, meshes[0]->maxVerticeId);
    auto mesh = std::make_unique<Mesh>();
    mesh->SetSubMeshCount(static_cast<int>(meshes.size()));
    std::vector<std::vector<uint32_t>> indices(meshes.size());
    std::vector<BuildMeshJob> jobs;
    for (size_t i = 0; i < meshes.size(); ++i) {
        // Sized before the job takes the pointer; the buffer must stay in place until RunAll is
        // done, and only then is it moved into the mesh.
        indices[i].resize(meshes[i]->triangles.size() * 3);
        jobs.push_back(arrays.Job(meshes[i]->triangles, indices[i].data(), offsetPivot));
    }
    const std::vector<Bounds> bounds = BuildMeshJob::RunAll(jobs, false);
    arrays.MoveInto(*mesh);
    for (size_t i = 0; i < meshes.size(); ++i) {
        mesh->SetIndices(static_cast<int>(i), std::move(indices[i]), false);
    }
    SlicePipeline::SetBounds(*mesh, bounds);
    return mesh;
}
