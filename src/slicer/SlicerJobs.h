#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/jobs/NativeList.h"
#include "platform/render/Mesh.h"
#include "slicer/MeshDecomposer.h"
#include "slicer/SlicePlane.h"
#include "slicer/SliceResult.h"
#include "slicer/SlicerOptions.h"
#include "slicer/Triangle.h"
#include "slicer/VertexData.h"

// The slicer: keeps the part of every submesh on the normal's side of a plane, closes each cut
// submesh with a cap in a submesh of its own, optionally subdivides the result along parallel
// planes so it can bend, and builds a new mesh with the kept part's volume. Cutting and mesh
// assembly run on the job workers; every call is synchronous.
//
// Output for n input submeshes: 2n submeshes, n kept parts then n caps; vertex arrays of
// (highest id) + 1 slots, input vertices keeping their index. The same input gives the same
// mesh (triangle order and vertex ids included) on any number of workers, and the same as the
// single-threaded Slicer.
class SlicerJobs {
public:
    // Work record of one submesh.
    class SubmeshJobs {
    public:
        NativeList<Triangle> triangles{Allocator::TEMP_JOB};
        VertexData vertexData = VertexData::NONE;
        // Highest vertex id in use; equal on every record of a list after each step.
        int32_t maxVerticeId = 0;
        // Cap records: lowest and highest second projected coordinate of the cap (its height
        // range for a vertical plane); 0 otherwise.
        float minPosition = 0.0f;
        float maxPosition = 0.0f;

        void Dispose() { triangles.Dispose(); }
    };

    using SubmeshList = std::vector<std::unique_ptr<SubmeshJobs>>;

    // One record per submesh, in submesh order; nullopt for a null mesh.
    static std::optional<SubmeshList> BuildData(const Mesh* mesh, VertexData vertexData);

    // Equals Slice(*BuildData(&mesh, vertexData), options, clearSubmeshes), but faster: the
    // triangles the plane drops are never decomposed.
    static SliceResult Slice(const Mesh& mesh, VertexData vertexData, const SlicerOptions& options,
                             const std::set<int>* clearSubmeshes = nullptr);

    // Afterwards `data` holds the n input records followed by the n cap records, all with
    // their triangle lists freed; the other fields (the caps' min/maxPosition) stay readable.
    // Submeshes listed in clearSubmeshes lose all triangles and get no cap. The volume is
    // measured before subdivision and without offsetPivot. `data` must not be empty.
    static SliceResult Slice(SubmeshList& data, const SlicerOptions& options,
                             const std::set<int>* clearSubmeshes = nullptr);

    // Cuts `mesh` as a level's cuts will (a slice through the middle with `rows` rows to bend,
    // and the body beside it) and drops the result, so that the scratch blocks and heap pages a
    // cut of this object takes are mapped before its first cut, not during it. For a level
    // start, after the previous level's memory was handed back.
    static void Warm(const Mesh& mesh, VertexData vertexData, int rows);

    // Splits every triangle of every record along each plane in turn, keeping all pieces.
    static void InsertInternal(SubmeshList& data, const std::vector<SlicePlane>& planes);

private:
    // Slice(data, ...); with a reader, the records hold no triangles yet and the cut reads them
    // from `source` (submesh i for record i).
    static SliceResult SliceRecords(SubmeshList& data, const SlicerOptions& options,
                                    const std::set<int>* clearSubmeshes, const MeshDecomposer* reader,
                                    const Mesh* source);
    // Appends the cap records and returns what became of each cap (status and crossings; the
    // height range is in the cap records).
    static std::vector<CapRange> SliceInternal(SubmeshList& data, const SlicerOptions& options,
                                               const std::set<int>* clearSubmeshes,
                                               const MeshDecomposer* reader = nullptr, const Mesh* source = nullptr);
    static std::unique_ptr<Mesh> CreateMesh(SubmeshList& meshes, const glm::vec3& offsetPivot,
                                            MeshArrayPool* spare = nullptr);
    // InsertInternal then CreateMesh in one pass: the pieces go straight into the mesh, never
    // into the records' lists (left as they were; maxVerticeId is advanced). Needs at least one
    // triangle and one plane.
    static std::unique_ptr<Mesh> SubdivideIntoMesh(SubmeshList& data, const std::vector<SlicePlane>& planes,
                                                   const glm::vec3& offsetPivot, MeshArrayPool* spare = nullptr);
};
