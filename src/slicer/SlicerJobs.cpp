/*
 * Cuts a mesh's submeshes by a plane, caps the cuts and assembles the result. Triangles come
 * either from records that BuildData filled or straight from the mesh through a reader, and both
 * ways meet in SliceRecords. That calls SliceInternal to cut and cap, sums the volume, then builds
 * the mesh with SubdivideIntoMesh or CreateMesh. Parallel steps write to slots of their own, while
 * the numbering of cap vertices and the shared UV range are settled serially in submesh order. The
 * highest vertex id runs through all steps, as it sizes the vertex arrays at the end.
 */
#include "slicer/SlicerJobs.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/jobs/BatchPlan.h"
#include "platform/jobs/JobHandle.h"
#include "platform/jobs/JobSystem.h"
#include "platform/jobs/ScratchMemory.h"
#include "slicer/BuildMeshJob.h"
#include "slicer/CapBuilder.h"
#include "slicer/CutTrianglesJob2.h"
#include "slicer/FillArrayJob.h"
#include "slicer/InsertPlanesJob.h"
#include "slicer/MeshDecomposer.h"
#include "slicer/NativeCounter.h"
#include "slicer/SeamSplitter.h"
#include "slicer/SlicePipeline.h"
#include "slicer/TrianglesSumJob.h"

namespace {

// Batch size given to BatchPlan::Make, counted in triangles like the sizes passed with it.
constexpr size_t GATHER_BATCH = 1024;

}  // namespace

// Gathers all submeshes in parallel as if their indices were good, counting the triangles that are
// not. Only a submesh with bad indices or a broken length is then read a second time, serially,
// keeping its valid triangles.
std::optional<SlicerJobs::SubmeshList> SlicerJobs::BuildData(const Mesh* mesh, VertexData vertexData) {
    if (!mesh) {
        return std::nullopt;
    }
    JobSystem::Wake();
    MeshDecomposer reader(*mesh, vertexData);
    const size_t submeshCount = static_cast<size_t>(mesh->SubMeshCount());
    SubmeshList result;
    result.reserve(submeshCount);
    std::vector<size_t> sizes;
    for (size_t k = 0; k < submeshCount; ++k) {
        auto record = std::make_unique<SubmeshJobs>();
        record->vertexData = vertexData;
        // The submeshes share one vertex array, so their records start from the same highest id:
        // 100 vertices give 99, and none give -1.
        record->maxVerticeId = static_cast<int32_t>(reader.VertexCount()) - 1;
        // The division leaves out an incomplete last triangle: 11 indices count as 3 triangles,
        // and the 2 left over are reported below.
        sizes.push_back(mesh->GetIndices(static_cast<int>(k)).size() / 3);
        record->triangles.ResizeUninitialized(sizes.back());
        result.push_back(std::move(record));
    }
    const std::vector<BatchPlan::Batch> plan = BatchPlan::Make(sizes, GATHER_BATCH);
    // One count per batch, so the workers need no lock; the counts are added up per submesh
    // afterwards.
    std::vector<size_t> invalid(plan.size(), 0);
    JobSystem::ParallelFor(plan.size(), 1, [&](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b) {
            const BatchPlan::Batch& batch = plan[b];
            // A batch writes at its own offset in the list, so triangles land in index order
            // whichever worker takes them. The list must already have its full length here, since
            // growing it would move the storage under the workers.
            invalid[b] = reader.Gather(mesh->GetIndices(static_cast<int>(batch.list)), batch.begin, batch.end,
                                       result[batch.list]->triangles.Data() + batch.begin);
        }
    });
    std::vector<size_t> bad(submeshCount, 0);
    for (size_t b = 0; b < plan.size(); ++b) {
        bad[plan[b].list] += invalid[b];
    }
    for (size_t k = 0; k < submeshCount; ++k) {
        const std::vector<uint32_t>& indices = mesh->GetIndices(static_cast<int>(k));
        if (bad[k] == 0 && indices.size() % 3 == 0) {
            continue;
        }
        Log::Warning("#SlicerJobs# BuildData: submesh " + std::to_string(k) + " has " + std::to_string(bad[k]) +
                     " triangles with vertex indices outside 0.." + std::to_string(reader.VertexCount()) + " and " +
                     std::to_string(indices.size() % 3) + " trailing indices; they are left out");
        NativeList<Triangle>& triangles = result[k]->triangles;
        // The first pass also filled slots for the bad triangles, so the list is emptied and built
        // again from the valid ones.
        triangles.Clear();
        reader.GatherValid(indices, [&](const Triangle& t) { triangles.Add(t); });
    }
    return result;
}

namespace {

// Whether every submesh is whole triangles over existing vertices, as BuildData leaves them.
bool AllIndicesValid(const Mesh& mesh) {
    const size_t vertexCount = mesh.VertexCount();
    for (int k = 0; k < mesh.SubMeshCount(); ++k) {
        const std::vector<uint32_t>& indices = mesh.GetIndices(k);
        if (indices.size() % 3 != 0) {
            return false;
        }
        // Four running maxima: the loop then keeps no chain of dependent compares.
        uint32_t highest[4] = {0, 0, 0, 0};
        const uint32_t* index = indices.data();
        const size_t n = indices.size();
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            highest[0] = std::max(highest[0], index[i]);
            highest[1] = std::max(highest[1], index[i + 1]);
            highest[2] = std::max(highest[2], index[i + 2]);
            highest[3] = std::max(highest[3], index[i + 3]);
        }
        for (; i < n; ++i) {
            highest[0] = std::max(highest[0], index[i]);
        }
        const uint32_t top = std::max(std::max(highest[0], highest[1]), std::max(highest[2], highest[3]));
        // The check on n matters for an empty submesh in a mesh without vertices: its top stays 0,
        // which would otherwise count as out of range.
        if (n > 0 && top >= vertexCount) {
            return false;
        }
    }
    return true;
}

}  // namespace

SliceResult SlicerJobs::Slice(const Mesh& mesh, VertexData vertexData, const SlicerOptions& options,
                              const std::set<int>* clearSubmeshes) {
    SubmeshList records;
    if (mesh.SubMeshCount() < 1 || !AllIndicesValid(mesh)) {
        // BuildData reports and drops what is broken.
        records = std::move(*BuildData(&mesh, vertexData));
        // The records hold their triangles now, so this takes the overload without a reader.
        return Slice(records, options, clearSubmeshes);
    }
    // The records BuildData would make, but the cut reads the triangles from the mesh: the
    // triangles the plane drops are never decomposed.
    JobSystem::Wake();
    for (int k = 0; k < mesh.SubMeshCount(); ++k) {
        auto record = std::make_unique<SubmeshJobs>();
        record->vertexData = vertexData;
        record->maxVerticeId = static_cast<int32_t>(mesh.VertexCount()) - 1;
        records.push_back(std::move(record));
    }
    // The reader and the mesh are passed on by pointer, which is enough because the call returns
    // only after the cut is done.
    const MeshDecomposer reader(mesh, vertexData);
    return SliceRecords(records, options, clearSubmeshes, &reader, &mesh);
}

// Runs two real slices over the mesh and lets their results go. The planes share a point and face
// opposite ways, so together the two calls handle both halves of the object.
void SlicerJobs::Warm(const Mesh& mesh, VertexData vertexData, int rows) {
    if (mesh.SubMeshCount() < 1 || mesh.VertexCount() == 0) {
        return;
    }
    const Bounds& b = mesh.GetBounds();
    SlicerOptions slice;
    slice.planeSlice = SlicePlane(b.Center(), {1.0f, 0.0f, 0.0f});
    slice.cuts = rows;
    // The rows are spread from the top of the bounds to the bottom: with rows = 3 the planes lie
    // at a quarter, half and three quarters of the height.
    slice.planeFrom = SlicePlane({0.0f, b.max.y, 0.0f}, {0.0f, 1.0f, 0.0f});
    slice.planeTo = SlicePlane({0.0f, b.min.y, 0.0f}, {0.0f, 1.0f, 0.0f});
    SlicerOptions body;
    body.planeSlice = SlicePlane(b.Center(), {-1.0f, 0.0f, 0.0f});
    body.flipCapX = true;
    // Both calls at once, as a cut makes them, so each worker's arena gets its share.
    SliceResult bodyResult;
    JobHandle bodyJob = JobSystem::Schedule([&] { bodyResult = Slice(mesh, vertexData, body); });
    SliceResult sliceResult = Slice(mesh, vertexData, slice);
    // The job writes to bodyResult and reads body by reference, so it must finish before these
    // locals go out of scope.
    bodyJob.Complete();
}

SliceResult SlicerJobs::Slice(SubmeshList& data, const SlicerOptions& options, const std::set<int>* clearSubmeshes) {
    return SliceRecords(data, options, clearSubmeshes, nullptr, nullptr);
}

// Joins the steps of both Slice overloads. The order is fixed: the volume is summed before
// subdivision, the mesh is built while the triangle lists still exist, and the lists are freed
// last.
SliceResult SlicerJobs::SliceRecords(SubmeshList& data, const SlicerOptions& options,
                                     const std::set<int>* clearSubmeshes, const MeshDecomposer* reader,
                                     const Mesh* source) {
    assert(!data.empty() && "a slice needs at least one submesh record");
    // With asserts compiled out, an empty list gives an empty result: no piece, zero volume and no
    // caps.
    if (data.empty()) {
        return {};
    }
    // Every cut replaces meshes of the same size: keep their pages mapped between cuts.
    ScratchMemory::RetainHeapPages();
    JobSystem::Wake();
    // Taken before SliceInternal, which doubles the length of `data` by appending the caps.
    const size_t n = data.size();
    const std::vector<CapRange> caps = SliceInternal(data, options, clearSubmeshes, reader, source);

    std::vector<std::span<const Triangle>> lists;
    for (const auto& record : data) {
        lists.push_back(record->triangles.AsSpan());
    }
    const double volume = TrianglesSumJob::SumVolumes(lists, true);

    size_t total = 0;
    for (const auto& record : data) {
        total += record->triangles.Length();
    }
    std::unique_ptr<Mesh> mesh;
    // SubdivideIntoMesh needs at least one plane and one triangle, and this test ensures both.
    if (options.cuts >= 1 && total > 0) {
        mesh = SubdivideIntoMesh(data, SlicePipeline::SubdivisionPlanes(options), options.offsetPivot,
                                 options.spareArrays);
    } else {
        // Nothing to subdivide: CreateMesh reports the empty result.
        mesh = CreateMesh(data, options.offsetPivot, options.spareArrays);
    }
    for (auto& record : data) {
        record->Dispose();
    }
    SliceResult result;
    result.Piece = std::move(mesh);
    result.Volume = static_cast<float>(volume);
    for (size_t k = 0; k < n; ++k) {
        // Cap k sits n places after its submesh: with n = 2, the caps of submeshes 0 and 1 are
        // records 2 and 3. Their height ranges outlive Dispose, which frees only the triangles.
        result.Caps.push_back({data[n + k]->minPosition, data[n + k]->maxPosition, caps[k].Status, caps[k].Crossings});
    }
    return result;
}

// Cuts the records, builds their caps, then splits the side triangles where a cap outline crosses
// itself. The records' lists are overwritten with the kept triangles, and n cap records are
// appended, empty ones included.
std::vector<CapRange> SlicerJobs::SliceInternal(SubmeshList& data, const SlicerOptions& options,
                                                const std::set<int>* clearSubmeshes, const MeshDecomposer* reader,
                                                const Mesh* source) {
    NativeCounter counter(Allocator::TEMP_JOB);
    // The counter holds the highest id in use, so vertices made by the cut are numbered after the
    // input's.
    counter.SetCount(data[0]->maxVerticeId);
    const size_t n = data.size();
    const int32_t vertexData = static_cast<int32_t>(data[0]->vertexData);
    std::vector<std::vector<Edge>> edges(n);

    // Every record is cut in one parallel pass; ids are handed out record after record.
    std::vector<CutTrianglesJob2> cuts;
    std::vector<size_t> cutRecords;
    // Both vectors get their full length up front, because the cuts keep pointers to their
    // elements.
    std::vector<NativeList<Triangle>> kept(n);
    std::vector<NativeList<Edge>> cutEdges(n);
    for (size_t i = 0; i < n; ++i) {
        SubmeshJobs& record = *data[i];
        // A cleared submesh gets no cut and so no edges, which is why it later ends with status
        // NONE and an empty cap record.
        if (clearSubmeshes && clearSubmeshes->count(static_cast<int>(i))) {
            record.triangles.Clear();
            continue;
        }
        CutTrianglesJob2 cut;
        cut.VertexData = vertexData;
        cut.Triangles = record.triangles.AsSpan();
        if (reader) {
            cut.Source = reader;
            cut.SourceIndices = &source->GetIndices(static_cast<int>(i));
        }
        cut.plane = options.planeSlice;
        cut.IndexCounter = &counter;
        cut.ResultTriangles = &kept[i];
        cut.Edges = &cutEdges[i];
        cut.doSlice = true;
        cut.calculateVolume = true;
        cuts.push_back(cut);
        cutRecords.push_back(i);
    }
    CutTrianglesJob2::RunAll(cuts);

    std::vector<TrianglesSumJob> sums;
    for (size_t i : cutRecords) {
        // The cuts read these lists through spans, so they may be emptied only once RunAll has
        // returned.
        data[i]->triangles.Clear();
        // The cut already gave the survivors their volumes.
        sums.push_back({&kept[i], &data[i]->triangles, false});
        edges[i].assign(cutEdges[i].begin(), cutEdges[i].end());
    }
    TrianglesSumJob::RunAll(sums);

    // The caps are built in parallel, each numbering its vertices from 0; the ids and the shared
    // UV range then go from cap to cap in submesh order, as building them one after the other
    // would leave them.
    struct CapWork {
        std::vector<Triangle> triangles;
        int32_t ids = 0;
        UVMap uvMap;
        std::string error;
        CapBuilder::Seam seam;
    };
    std::vector<CapWork> work(n);
    const TextureRegion region = SlicePipeline::CapRegion(options.flipCapX);
    JobSystem::ParallelFor(n, 1, [&](size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            // Without cut edges there is nothing to close; the work entry stays empty and the cap
            // keeps status NONE.
            if (edges[k].empty()) {
                continue;
            }
            CapWork& w = work[k];
            w.uvMap = options.uvMap;
            // Stays NaN unless the builder takes the range over (it never leaves NaN there).
            w.uvMap.minLocal.x = std::numeric_limits<float>::quiet_NaN();
            w.ids = CapBuilder::Build(edges[k], w.triangles, 0, options.planeSlice.normal, region, w.uvMap, w.error,
                                      &w.seam);
        }
    });

    // From here c is the highest id given out, first past the caps and then past the seam points.
    int32_t c = counter.Count();
    UVMap uvMap = options.uvMap;
    std::vector<CapRange> status(n);
    for (size_t k = 0; k < n; ++k) {
        auto cap = std::make_unique<SubmeshJobs>();
        cap->vertexData = data[0]->vertexData;
        if (!edges[k].empty()) {
            CapWork& w = work[k];
            // A cap that set no range of its own leaves uvMap as the cap before it did, or as the
            // options gave it for the first one. The serial loop is needed for this hand-over.
            if (!std::isnan(w.uvMap.minLocal.x)) {
                uvMap.minLocal = w.uvMap.minLocal;
                uvMap.maxLocal = w.uvMap.maxLocal;
            }
            if (!w.error.empty()) {
                status[k].Status = CapStatus::FAILED;
                SlicePipeline::LogCapError(w.error, "SlicerJobs::SliceInternal", k);
            } else {
                status[k].Status = CapStatus::BUILT;
                status[k].Crossings = w.seam.crossings;
                // Moves the cap's local ids behind those already in use: with c = 120 and w.ids =
                // 8, local id 5 becomes 125, and the next cap starts from 128.
                for (Triangle& t : w.triangles) {
                    t.idA += c;
                    t.idB += c;
                    t.idC += c;
                }
                cap->triangles.AddRange(w.triangles);
                c += w.ids;
                cap->minPosition = uvMap.minLocal.y;
                cap->maxPosition = uvMap.maxLocal.y;
            }
        }
        // Appended even when there is no cap, so that record n + k belongs to submesh k for the
        // callers.
        data.push_back(std::move(cap));
    }
    // The side's seam gains the cap's crossing points, numbered after every cap's vertices.
    for (size_t k = 0; k < n; ++k) {
        if (status[k].Status != CapStatus::BUILT || work[k].seam.splits.empty()) {
            continue;
        }
        std::vector<Triangle> side(data[k]->triangles.begin(), data[k]->triangles.end());
        // The splits name their edges by the ids of the cut's own vertices, which the shift of the
        // cap ids leaves alone. The returned id is carried on, so the next side's points follow
        // this one's.
        c = SeamSplitter::Apply(side, work[k].seam.splits, c, vertexData);
        data[k]->triangles.Clear();
        data[k]->triangles.AddRange(side);
    }
    // CreateMesh and SubdivideIntoMesh read the highest id from the first record alone, so the
    // records must agree.
    for (auto& record : data) {
        record->maxVerticeId = c;
    }
    return status;
}

// Runs one job over all records with a shared counter, so new ids are unique across submeshes. The
// pieces are collected in separate lists, as the job still reads the records' own.
void SlicerJobs::InsertInternal(SubmeshList& data, const std::vector<SlicePlane>& planes) {
    if (data.empty()) {
        return;
    }
    NativeCounter counter(Allocator::TEMP_JOB);
    counter.SetCount(data[0]->maxVerticeId);
    std::vector<NativeList<Triangle>> pieces(data.size());
    InsertPlanesJob job;
    job.Planes = planes;
    job.IndexCounter = &counter;
    for (size_t r = 0; r < data.size(); ++r) {
        job.Records.push_back({data[r]->triangles.AsSpan(), static_cast<int32_t>(data[r]->vertexData), &pieces[r]});
    }
    job.Run();
    for (size_t r = 0; r < data.size(); ++r) {
        data[r]->triangles.Clear();
        FillArrayJob<Triangle>{&pieces[r], &data[r]->triangles}.Run();
        data[r]->maxVerticeId = counter.Count();
    }
}

// Lets the job call back once it knows the highest id and the number of pieces per record. The
// callback sizes the vertex and index arrays and returns one build job per record, into which the
// pieces are then written.
std::unique_ptr<Mesh> SlicerJobs::SubdivideIntoMesh(SubmeshList& data, const std::vector<SlicePlane>& planes,
                                                    const glm::vec3& offsetPivot, MeshArrayPool* spare) {
    NativeCounter counter(Allocator::TEMP_JOB);
    counter.SetCount(data[0]->maxVerticeId);
    InsertPlanesJob job;
    job.Planes = planes;
    job.IndexCounter = &counter;
    for (const auto& record : data) {
        job.Records.push_back({record->triangles.AsSpan(), static_cast<int32_t>(record->vertexData), nullptr});
    }
    std::optional<SlicePipeline::MeshArrays> arrays;
    std::vector<std::vector<uint32_t>> indices(data.size());
    const std::vector<Bounds> bounds = job.RunIntoMesh([&](int32_t maxVerticeId, std::span<const size_t> pieces) {
        arrays.emplace(data[0]->vertexData, maxVerticeId, spare);
        std::vector<BuildMeshJob> jobs;
        for (size_t i = 0; i < data.size(); ++i) {
            indices[i].resize(pieces[i] * 3);
            // The triangle span is empty because the pieces come from the insert job. The index
            // buffer is sized first, as the build job keeps a raw pointer into it.
            jobs.push_back(arrays->Job({}, indices[i].data(), offsetPivot));
        }
        return jobs;
    });
    // The callback was not called, so nothing has been allocated. The records and their highest id
    // are unchanged, and the two-step way can start afresh from them.
    if (!arrays) {
        InsertInternal(data, planes);
        return CreateMesh(data, offsetPivot, spare);
    }
    for (auto& record : data) {
        record->maxVerticeId = counter.Count();
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetSubMeshCount(static_cast<int>(data.size()));
    // Moved only after RunIntoMesh has returned, since its build jobs write into these arrays.
    arrays->MoveInto(*mesh);
    for (size_t i = 0; i < data.size(); ++i) {
        mesh->SetIndices(static_cast<int>(i), std::move(indices[i]), false);
    }
    SlicePipeline::SetBounds(*mesh, bounds);
    return mesh;
}

// Builds the mesh from the records' lists, one submesh per record in list order. An empty record
// still gets its submesh; null comes back only when all of them are empty.
std::unique_ptr<Mesh> SlicerJobs::CreateMesh(SubmeshList& meshes, const glm::vec3& offsetPivot, MeshArrayPool* spare) {
    size_t total = 0;
    for (const auto& record : meshes) {
        total += record->triangles.Length();
    }
    if (total < 1) {
        Log::Warning("Not enough triangles: " + std::to_string(total));
        return nullptr;
    }
    // The first record can speak for the whole list, as its highest id covers the ids of the
    // others: 128 asks for 129 vertex slots.
    SlicePipeline::MeshArrays arrays(meshes[0]->vertexData, meshes[0]->maxVerticeId, spare);
    auto mesh = std::make_unique<Mesh>();
    mesh->SetSubMeshCount(static_cast<int>(meshes.size()));
    std::vector<std::vector<uint32_t>> indices(meshes.size());
    std::vector<BuildMeshJob> jobs;
    for (size_t i = 0; i < meshes.size(); ++i) {
        indices[i].resize(meshes[i]->triangles.Length() * 3);
        jobs.push_back(arrays.Job(meshes[i]->triangles.AsSpan(), indices[i].data(), offsetPivot));
    }
    // The jobs hold raw pointers to the index buffers and vertex arrays, so both are moved into
    // the mesh only after this returns.
    const std::vector<Bounds> bounds = BuildMeshJob::RunAll(jobs, true);
    arrays.MoveInto(*mesh);
    for (size_t i = 0; i < meshes.size(); ++i) {
        mesh->SetIndices(static_cast<int>(i), std::move(indices[i]), false);
    }
    SlicePipeline::SetBounds(*mesh, bounds);
    return mesh;
}
