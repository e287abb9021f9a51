#include "slicer/SlicerJobs.h"

#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/jobs/JobSystem.h"
#include "slicer/BuildMeshJob.h"
#include "slicer/CutTrianglesJob2.h"
#include "slicer/FillArrayJob.h"
#include "slicer/InsertPlanesJob.h"
#include "slicer/MeshDecomposer.h"
#include "slicer/NativeCounter.h"
#include "slicer/SlicePipeline.h"
#include "slicer/SlicerCappingJobs.h"
#include "slicer/TrianglesSumJob.h"

namespace {

constexpr size_t GATHER_BATCH = 1024;

} // namespace

std::optional<SlicerJobs::SubmeshList> SlicerJobs::BuildData(const Mesh* mesh, VertexData vertexData)
{
    if (!mesh) {
        return std::nullopt;
    }
    MeshDecomposer reader(*mesh, vertexData);
    const int submeshCount = mesh->SubMeshCount();
    SubmeshList result;
    result.reserve(static_cast<size_t>(submeshCount));
    for (int k = 0; k < submeshCount; ++k) {
        const std::vector<uint32_t>& indices = mesh->GetIndices(k);
        auto record = std::make_unique<SubmeshJobs>();
        record->vertexData = vertexData;
        record->maxVerticeId = static_cast<int32_t>(reader.VertexCount()) - 1;
        const size_t count = indices.size() / 3;
        record->triangles.ResizeUninitialized(count);
        Triangle* out = record->triangles.Data();
        std::vector<size_t> invalid(JobSystem::BatchCount(count, GATHER_BATCH), 0);
        JobSystem::ParallelFor(count, GATHER_BATCH, [&](size_t begin, size_t end) {
            invalid[begin / GATHER_BATCH] = reader.Gather(indices, begin, end, out + begin);
        });
        size_t bad = 0;
        for (size_t n : invalid) {
            bad += n;
        }
        if (bad > 0 || indices.size() % 3 != 0) {
            Log::Warning("#SlicerJobs# BuildData: submesh " + std::to_string(k) + " has " + std::to_string(bad)
                + " triangles with vertex indices outside 0.." + std::to_string(reader.VertexCount())
                + " and " + std::to_string(indices.size() % 3) + " trailing indices; they are left out");
            record->triangles.Clear();
            reader.GatherValid(indices, [&](const Triangle& t) { record->triangles.Add(t); });
        }
        result.push_back(std::move(record));
    }
    return result;
}

SlicerJobs::Result SlicerJobs::Slice(const Mesh& mesh, VertexData vertexData, const SlicerOptions& options,
    const std::set<int>* clearSubmeshes)
{
    std::optional<SubmeshList> data = BuildData(&mesh, vertexData);
    return Slice(*data, options, clearSubmeshes);
}

SlicerJobs::Result SlicerJobs::Slice(SubmeshList& data, const SlicerOptions& options, const std::set<int>* clearSubmeshes)
{
    if (data.empty()) {
        throw std::invalid_argument("SlicerJobs::Slice: no submesh records");
    }
    SliceInternal(data, options, clearSubmeshes);

    double volume = 0.0;
    for (const auto& record : data) {
        volume += TrianglesSumJob::SumVolumes(record->triangles.AsSpan(), true);
    }

    if (options.cuts >= 1) {
        InsertInternal(data, SlicePipeline::SubdivisionPlanes(options));
    }
    std::unique_ptr<Mesh> mesh = CreateMesh(data, options.offsetPivot);
    for (auto& record : data) {
        record->Dispose();
    }
    return { std::move(mesh), static_cast<float>(volume) };
}

void SlicerJobs::SliceInternal(SubmeshList& data, const SlicerOptions& options, const std::set<int>* clearSubmeshes)
{
    NativeCounter counter(Allocator::TEMP_JOB);
    counter.SetCount(data[0]->maxVerticeId);
    const size_t n = data.size();
    const int32_t vertexData = static_cast<int32_t>(data[0]->vertexData);
    std::vector<std::vector<Edge>> edges(n);
    NativeList<Triangle> cutTriangles(Allocator::TEMP_JOB);
    NativeList<Edge> cutEdges(Allocator::TEMP_JOB);

    for (size_t i = 0; i < n; ++i) {
        SubmeshJobs& record = *data[i];
        if (clearSubmeshes && clearSubmeshes->count(static_cast<int>(i))) {
            record.triangles.Clear();
            continue;
        }
        cutTriangles.Clear();
        cutEdges.Clear();
        CutTrianglesJob2 cut;
        cut.VertexData = vertexData;
        cut.Triangles = record.triangles.AsSpan();
        cut.plane = options.planeSlice;
        cut.IndexCounter = &counter;
        cut.ResultTriangles = &cutTriangles;
        cut.Edges = &cutEdges;
        cut.doSlice = true;
        cut.Run();
        record.triangles.Clear();
        TrianglesSumJob{ &cutTriangles, &record.triangles, true }.Run();
        edges[i].assign(cutEdges.begin(), cutEdges.end());
    }

    int32_t c = counter.Count();
    UVMap uvMap = options.uvMap;
    for (size_t k = 0; k < n; ++k) {
        auto cap = std::make_unique<SubmeshJobs>();
        cap->vertexData = data[0]->vertexData;
        if (!edges[k].empty()) {
            try {
                TextureRegion region = SlicePipeline::CapRegion(options.flipCapX);
                c = SlicerCappingJobs::MonotoneChain(edges[k], cap->triangles, c, options.planeSlice.normal, region, uvMap);
                cap->minPosition = uvMap.minLocal.y;
                cap->maxPosition = uvMap.maxLocal.y;
            } catch (const std::exception& e) {
                cap->triangles.Clear();
                SlicePipeline::LogCapError(e, "SlicerJobs::SliceInternal", k);
            }
        }
        data.push_back(std::move(cap));
    }
    for (auto& record : data) {
        record->maxVerticeId = c;
    }
}

void SlicerJobs::InsertInternal(SubmeshList& data, const std::vector<SlicePlane>& planes)
{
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
        job.Records.push_back({ data[r]->triangles.AsSpan(), static_cast<int32_t>(data[r]->vertexData), &pieces[r] });
    }
    job.Run();
    for (size_t r = 0; r < data.size(); ++r) {
        data[r]->triangles.Clear();
        FillArrayJob<Triangle>{ &pieces[r], &data[r]->triangles }.Run();
        data[r]->maxVerticeId = counter.Count();
    }
}

std::unique_ptr<Mesh> SlicerJobs::CreateMesh(SubmeshList& meshes, const glm::vec3& offsetPivot)
{
    size_t total = 0;
    for (const auto& record : meshes) {
        total += record->triangles.Length();
    }
    if (total < 1) {
        Log::Warning("Not enough triangles: " + std::to_string(total));
        return nullptr;
    }
    SlicePipeline::MeshArrays arrays(meshes[0]->vertexData, meshes[0]->maxVerticeId);
    auto mesh = std::make_unique<Mesh>();
    mesh->SetSubMeshCount(static_cast<int>(meshes.size()));
    std::vector<std::vector<uint32_t>> indices(meshes.size());
    std::vector<Bounds> bounds(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        indices[i].resize(meshes[i]->triangles.Length() * 3);
        BuildMeshJob job = arrays.Job(meshes[i]->triangles.AsSpan(), indices[i].data(), offsetPivot);
        bounds[i] = job.Run(true);
    }
    arrays.MoveInto(*mesh);
    for (size_t i = 0; i < meshes.size(); ++i) {
        mesh->SetIndices(static_cast<int>(i), std::move(indices[i]), false);
    }
    SlicePipeline::SetBounds(*mesh, bounds);
    return mesh;
}
