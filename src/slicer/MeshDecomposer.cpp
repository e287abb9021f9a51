/*
 * Binds to a mesh's arrays without copying them: positions is held by reference and the other
 * channels as raw pointers, null when not to be read. The mesh must outlive the decomposer.
 */
#include "slicer/MeshDecomposer.h"

MeshDecomposer::MeshDecomposer(const Mesh& mesh, VertexData vertexData)
    : positions(mesh.GetVertices()), vertexCount(mesh.GetVertices().size()) {
    const auto& meshUv = mesh.GetUV();
    const auto& meshNormals = mesh.GetNormals();
    const auto& meshColors = mesh.GetColors();
    uv = meshUv.size() == vertexCount && HasFlag(vertexData, VertexData::UV) ? meshUv.data() : nullptr;
    normals =
        meshNormals.size() == vertexCount && HasFlag(vertexData, VertexData::NORMALS) ? meshNormals.data() : nullptr;
    colors = meshColors.size() == vertexCount && HasFlag(vertexData, VertexData::COLOR) ? meshColors.data() : nullptr;
}
