#include "slicer/MeshDecomposer.h"

MeshDecomposer::MeshDecomposer(const Mesh& mesh, VertexData vertexData)
    : positions(mesh.GetVertices()), vertexCount(mesh.GetVertices().size())
{
    const auto& meshUv = mesh.GetUV();
    const auto& meshNormals = mesh.GetNormals();
    const auto& meshColors = mesh.GetColors();
    uv = meshUv.size() == vertexCount && HasFlag(vertexData, VertexData::UV) ? meshUv.data() : nullptr;
    normals = meshNormals.size() == vertexCount && HasFlag(vertexData, VertexData::NORMALS) ? meshNormals.data() : nullptr;
    colors = meshColors.size() == vertexCount && HasFlag(vertexData, VertexData::COLOR) ? meshColors.data() : nullptr;
}

Vertex MeshDecomposer::Corner(uint32_t index) const
{
    if (index >= vertexCount) {
        return Vertex(static_cast<int32_t>(index), glm::vec3(0.0f));
    }
    return Vertex(static_cast<int32_t>(index), positions[index], uv ? uv[index] : glm::vec2(0.0f),
        normals ? normals[index] : glm::vec3(0.0f), colors ? colors[index] : glm::vec4(0.0f));
}

size_t MeshDecomposer::Gather(const std::vector<uint32_t>& indices, size_t begin, size_t end, Triangle* out) const
{
    size_t invalid = 0;
    for (size_t t = begin; t < end; ++t) {
        uint32_t i0 = indices[3 * t];
        uint32_t i1 = indices[3 * t + 1];
        uint32_t i2 = indices[3 * t + 2];
        invalid += (i0 >= vertexCount) | (i1 >= vertexCount) | (i2 >= vertexCount);
        *out++ = Triangle(Corner(i0), Corner(i1), Corner(i2));
    }
    return invalid;
}
