#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Mesh.h"
#include "slicer/BuildMeshJob.h"
#include "slicer/MeshArrayPool.h"
#include "slicer/SlicePlane.h"
#include "slicer/SlicerOptions.h"
#include "slicer/TextureRegion.h"
#include "slicer/VertexData.h"

// The steps SlicerJobs and its single-threaded twin Slicer share outside the cutting itself,
// kept in one place so the two cannot drift apart.
class SlicePipeline {
public:
    // Above this many vertex slots the output switches to 32-bit indices (a little below
    // 65536, as engines reserve the top of the 16-bit range).
    static constexpr size_t MAX_16BIT_VERTICES = 65500;

    // The options' subdivision planes, i = 1 .. cuts at t = i / (cuts + 1) from planeFrom to
    // planeTo, all with planeFrom's normal; empty for cuts < 1.
    static std::vector<SlicePlane> SubdivisionPlanes(const SlicerOptions& options);

    // (0, 0)-(1, 1), or mirrored along the first axis.
    static TextureRegion CapRegion(bool flipCapX);

    static void LogCapError(const std::string& error, const char* where, size_t submesh);

    // The output vertex arrays of one mesh: one zeroed slot per vertex id, channels as the
    // first record's flags ask; written into a spare set of `spare` when one has room.
    class MeshArrays {
    public:
        MeshArrays(VertexData vertexData, int32_t maxVerticeId, MeshArrayPool* spare = nullptr);
        BuildMeshJob Job(std::span<const Triangle> triangles, uint32_t* indices, const glm::vec3& offsetPivot);
        // Moves the arrays into the mesh and sets its index format.
        void MoveInto(Mesh& mesh);

    private:
        size_t slots;
        bool hasUV;
        bool hasNormal;
        bool hasColor;
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uv;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec4> colors;
    };

    // Per-submesh bounds as assembled, the mesh's as their union.
    static void SetBounds(Mesh& mesh, const std::vector<Bounds>& submeshBounds);
};
