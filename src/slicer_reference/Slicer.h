#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"
#include "slicer/SlicePlane.h"
#include "slicer/SliceResult.h"
#include "slicer/SlicerOptions.h"
#include "slicer/Triangle.h"
#include "slicer/VertexData.h"

// Single-threaded twin of SlicerJobs over plain lists: the same steps walked one after the
// other (record after record, triangle after triangle; a row of planes that are not parallel
// every plane over every record in turn; no fused passes). Its results equal SlicerJobs'
// exactly, which is what the tests hold the parallel slicer to. The game does not use it.
class Slicer {
public:
    class Submesh {
    public:
        std::vector<Triangle> triangles;
        VertexData vertexData = VertexData::NONE;
        int32_t maxVerticeId = 0;
        float minPosition = 0.0f;
        float maxPosition = 0.0f;
    };

    using SubmeshList = std::vector<std::unique_ptr<Submesh>>;
    static std::optional<SubmeshList> BuildData(const Mesh* mesh, VertexData vertexData);
    static SliceResult Slice(const Mesh& mesh, VertexData vertexData, const SlicerOptions& options,
                             const std::set<int>* clearSubmeshes = nullptr);
    // Afterwards `data` holds 2n records with emptied triangle lists. `data` must not be empty.
    static SliceResult Slice(SubmeshList& data, const SlicerOptions& options,
                             const std::set<int>* clearSubmeshes = nullptr);
    static void InsertInternal(SubmeshList& data, const std::vector<SlicePlane>& planes);

private:
    static std::vector<CapRange> SliceInternal(SubmeshList& data, const SlicerOptions& options,
                                               const std::set<int>* clearSubmeshes);
    static std::unique_ptr<Mesh> CreateMesh(SubmeshList& meshes, const glm::vec3& offsetPivot);
};
