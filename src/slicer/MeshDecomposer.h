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
    size_t Gather(const std::vector<uint32_t>& indices, size_t begin, size_t end, Triangle* out) const {
        // One loop per channel set, so no corner tests which channels there are.
        switch ((uv ? 1 : 0) | (normals ? 2 : 0) | (colors ? 4 : 0)) {
        case 0:
            return GatherWith<false, false, false>(indices, begin, end, out);
        case 1:
            return GatherWith<true, false, false>(indices, begin, end, out);
        case 2:
            return GatherWith<false, true, false>(indices, begin, end, out);
        case 3:
            return GatherWith<true, true, false>(indices, begin, end, out);
        case 4:
            return GatherWith<false, false, true>(indices, begin, end, out);
        case 5:
            return GatherWith<true, false, true>(indices, begin, end, out);
        case 6:
            return GatherWith<false, true, true>(indices, begin, end, out);
        default:
            return GatherWith<true, true, true>(indices, begin, end, out);
        }
    }
    // Appends only the triangles whose indices are all in range; for meshes Gather rejected.
    template <typename Append>
    void GatherValid(const std::vector<uint32_t>& indices, Append&& append) const {
        for (size_t j = 0; j + 2 < indices.size(); j += 3) {
            if (indices[j] < vertexCount && indices[j + 1] < vertexCount && indices[j + 2] < vertexCount) {
                append(Triangle(Corner(indices[j]), Corner(indices[j + 1]), Corner(indices[j + 2])));
            }
        }
    }

    size_t VertexCount() const { return vertexCount; }
    const glm::vec3* Positions() const { return positions.data(); }

private:
    template <bool UV, bool NORMAL, bool COLOR>
    size_t GatherWith(const std::vector<uint32_t>& indices, size_t begin, size_t end, Triangle* out) const {
        const uint32_t* index = indices.data();
        size_t invalid = 0;
        for (size_t t = begin; t < end; ++t) {
            const uint32_t i0 = index[3 * t];
            const uint32_t i1 = index[3 * t + 1];
            const uint32_t i2 = index[3 * t + 2];
            Triangle& tri = *out++;
            tri.volume = 0.0f;
            if ((i0 >= vertexCount) | (i1 >= vertexCount) | (i2 >= vertexCount)) {
                ++invalid;
                Write(i0, tri.idA, tri.posA, tri.uvA, tri.normalA, tri.colorA);
                Write(i1, tri.idB, tri.posB, tri.uvB, tri.normalB, tri.colorB);
                Write(i2, tri.idC, tri.posC, tri.uvC, tri.normalC, tri.colorC);
                continue;
            }
            Fill<UV, NORMAL, COLOR>(i0, tri.idA, tri.posA, tri.uvA, tri.normalA, tri.colorA);
            Fill<UV, NORMAL, COLOR>(i1, tri.idB, tri.posB, tri.uvB, tri.normalB, tri.colorB);
            Fill<UV, NORMAL, COLOR>(i2, tri.idC, tri.posC, tri.uvC, tri.normalC, tri.colorC);
        }
        return invalid;
    }

    // Write for an index known to be in range, with the channels known.
    template <bool UV, bool NORMAL, bool COLOR>
    void Fill(uint32_t index, int32_t& id, glm::vec3& pos, glm::vec2& t, glm::vec3& n, glm::vec4& c) const {
        id = static_cast<int32_t>(index);
        pos = positions[index];
        t = UV ? uv[index] : glm::vec2(0.0f);
        n = NORMAL ? normals[index] : glm::vec3(0.0f);
        c = COLOR ? colors[index] : glm::vec4(0.0f);
    }

    Vertex Corner(uint32_t index) const {
        Vertex v;
        Write(index, v.id, v.pos, v.uv, v.normal, v.color);
        return v;
    }

    void Write(uint32_t index, int32_t& id, glm::vec3& pos, glm::vec2& texCoord, glm::vec3& normal,
               glm::vec4& color) const {
        id = static_cast<int32_t>(index);
        if (index >= vertexCount) {
            pos = glm::vec3(0.0f);
            texCoord = glm::vec2(0.0f);
            normal = glm::vec3(0.0f);
            color = glm::vec4(0.0f);
            return;
        }
        pos = positions[index];
        texCoord = uv ? uv[index] : glm::vec2(0.0f);
        normal = normals ? normals[index] : glm::vec3(0.0f);
        color = colors ? colors[index] : glm::vec4(0.0f);
    }

    const std::vector<glm::vec3>& positions;
    const glm::vec2* uv;
    const glm::vec3* normals;
    const glm::vec4* colors;
    size_t vertexCount;
};
