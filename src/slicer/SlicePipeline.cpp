/*
 * Supplies the steps around the cutting: spacing the planes, providing output arrays and finishing
 * the mesh. A MeshArrays object is sized from the highest vertex id, lends its arrays to build
 * jobs through Job, and gives them up in MoveInto, so the jobs have to be made and run before
 * that.
 */
#include "slicer/SlicePipeline.h"

#include <string>

#include "platform/core/Log.h"

std::vector<SlicePlane> SlicePipeline::SubdivisionPlanes(const SlicerOptions& options) {
    std::vector<SlicePlane> planes;
    if (options.cuts < 1) {
        return planes;
    }
    planes.reserve(static_cast<size_t>(options.cuts));
    const glm::vec3 from = options.planeFrom.position;
    const glm::vec3 to = options.planeTo.position;
    for (int32_t i = 1; i <= options.cuts; ++i) {
        // Dividing by cuts + 1 keeps planes off both ends: 3 cuts give t = 0.25, 0.5 and 0.75.
        float t = static_cast<float>(i) / static_cast<float>(options.cuts + 1);
        planes.emplace_back(from + (to - from) * t, options.planeFrom.normal);
    }
    return planes;
}

TextureRegion SlicePipeline::CapRegion(bool flipCapX) {
    return flipCapX ? TextureRegion({1.0f, 0.0f}, {0.0f, 1.0f}) : TextureRegion({0.0f, 0.0f}, {1.0f, 1.0f});
}

void SlicePipeline::LogCapError(const std::string& error, const char* where, size_t submesh) {
    Log::Warning("Error in Cap creation: " + error + "\n  at " + where + ", cap of submesh " + std::to_string(submesh));
}

// Ids start at 0, so a highest id of 9 needs 10 slots; a negative one means no vertices and gives
// none.
SlicePipeline::MeshArrays::MeshArrays(VertexData vertexData, int32_t maxVerticeId, MeshArrayPool* spare)
    : slots(maxVerticeId < 0 ? 0 : static_cast<size_t>(maxVerticeId) + 1), hasUV(HasFlag(vertexData, VertexData::UV)),
      hasNormal(HasFlag(vertexData, VertexData::NORMALS)), hasColor(HasFlag(vertexData, VertexData::COLOR)) {
    // Take has already sized and zeroed the channels, so the resizing below is needed only when
    // there is no pool or no set with enough room.
    if (Mesh::Channels set; spare && spare->Take(slots, vertexData, set)) {
        positions = std::move(set.vertices);
        uv = std::move(set.uv);
        normals = std::move(set.normals);
        colors = std::move(set.colors);
        return;
    }
    positions.resize(slots);
    if (hasUV) {
        uv.resize(slots);
    }
    if (hasNormal) {
        normals.resize(slots);
    }
    if (hasColor) {
        colors.resize(slots);
    }
}

// The job borrows raw pointers, so the arrays must stay in place while it runs. Channels not asked
// for are empty vectors, which is why the has flags travel with the pointers.
BuildMeshJob SlicePipeline::MeshArrays::Job(std::span<const Triangle> triangles, uint32_t* indices,
                                            const glm::vec3& offsetPivot) {
    BuildMeshJob job;
    job.Triangles = triangles;
    job.ResultIndices = indices;
    job.ResultVertices = positions.data();
    job.ResultUv = uv.data();
    job.ResultNormals = normals.data();
    job.ResultColors = colors.data();
    job.vertexCount = slots;
    job.offsetPivot = offsetPivot;
    job.hasUV = hasUV;
    job.hasNormal = hasNormal;
    job.hasColor = hasColor;
    return job;
}

void SlicePipeline::MeshArrays::MoveInto(Mesh& mesh) {
    // The limit itself still fits: 65500 slots keep 16-bit indices, 65501 switch to 32-bit.
    mesh.SetIndexFormat(slots > MAX_16BIT_VERTICES ? IndexFormat::UINT32 : IndexFormat::UINT16);
    mesh.SetVertices(std::move(positions));
    if (hasUV) {
        mesh.SetUV(std::move(uv));
    }
    if (hasNormal) {
        mesh.SetNormals(std::move(normals));
    }
    if (hasColor) {
        mesh.SetColors(std::move(colors));
    }
}

// Entry i belongs to submesh i, so the bounds must come in submesh order.
void SlicePipeline::SetBounds(Mesh& mesh, const std::vector<Bounds>& submeshBounds) {
    Bounds all;
    for (size_t i = 0; i < submeshBounds.size(); ++i) {
        mesh.SetSubMeshBounds(static_cast<int>(i), submeshBounds[i]);
        all.Encapsulate(submeshBounds[i]);
    }
    mesh.SetBounds(all);
}
