#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"
#include "slicer/Triangle.h"
#include "slicer/VertexData.h"

// Reads a mesh's channels once and turns index triples into self-contained triangles. A
// channel is filled only when it has one entry per vertex and the flag asks for it; otherwise
// its fields are zero.
class MeshDecomposer {
public:
    MeshDecomposer(const Mesh& mesh, VertexData vertexData);

    // Writes the triangles of indices[3 * begin .. 3 * end) to out[0 .. end - begin). Returns
    // the number of those triangles that refer to a vertex outside the arrays (written with
    // garbage corners: the caller must not keep them).
    size_t Gather(const std::vector<uint32_t>& indices, size_t begin, size_t end, Triangle* out) const;
    // Appends only the triangles whose indices are all in range; for meshes Gather rejected.
    template <typename Append>
    void GatherValid(const std::vector<uint32_t>& indices, Append&& append) const
    {
        for (size_t j = 0; j + 2 < indices.size(); j += 3) {
            if (indices[j] < vertexCount && indices[j + 1] < vertexCount && indices[j + 2] < vertexCount) {
                append(Triangle(Corner(indices[j]), Corner(indices[j + 1]), Corner(indices[j + 2])));
            }
        }
    }

    size_t VertexCount() const { return vertexCount; }

private:
    Vertex Corner(uint32_t index) const;

    const std::vector<glm::vec3>& positions;
    const glm::vec2* uv;
    const glm::vec3* normals;
    const glm::vec4* colors;
    size_t vertexCount;
};
