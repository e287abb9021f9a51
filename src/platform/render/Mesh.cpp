/*
 * Maintains a mesh's submeshes, bounds and version. Each index list yields a box for its submesh,
 * and the union of these is the mesh's box. Set vertices before indices: SetIndices measures the
 * vertices present at that time, and a later SetVertices leaves the bounds as they were until
 * RecalculateBounds.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <string>

#include <glm/common.hpp>

#include "platform/core/Log.h"

void Bounds::Encapsulate(const Bounds& other) {
    // A box inverted on a single axis counts as empty too; its other axes would otherwise widen
    // this one.
    if (other.IsEmpty()) {
        return;
    }
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

std::uint64_t Mesh::NextVersion() {
    // Meshes are built on job threads too (the slicer's output).
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

Mesh::Channels Mesh::TakeChannels() {
    Channels out{std::move(vertices), std::move(uv0), std::move(normals), std::move(colors)};
    // A moved-from vector is not guaranteed to be empty, hence the explicit clears. Submeshes and
    // bounds stay in place.
    vertices.clear();
    uv0.clear();
    normals.clear();
    colors.clear();
    Changed();
    return out;
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count becomes 0; converted directly to size_t it would be enormous.
    submeshes.resize(static_cast<size_t>(std::max(count, 0)));
    Changed();
}

const std::vector<uint32_t>& Mesh::GetIndices(int submesh) const {
    // Static, so that the returned reference outlives the call.
    static const std::vector<uint32_t> none;
    if (submesh < 0 || submesh >= SubMeshCount()) {
        return none;
    }
    return submeshes[static_cast<size_t>(submesh)].indices;
}

void Mesh::SetIndices(int submesh, std::vector<uint32_t> indices, bool calculateBounds) {
    if (submesh < 0 || submesh >= SubMeshCount()) {
        Log::Error("#Mesh# SetIndices: submesh " + std::to_string(submesh) + " out of range (count " +
                   std::to_string(SubMeshCount()) + ")");
        return;
    }
    SubMesh& target = submeshes[static_cast<size_t>(submesh)];
    target.indices = std::move(indices);
    Changed();
    if (calculateBounds) {
        target.bounds = ComputeSubMeshBounds(target);
        UnionSubMeshBounds();
    }
}

Bounds Mesh::GetSubMeshBounds(int submesh) const {
    if (submesh < 0 || submesh >= SubMeshCount()) {
        return {};
    }
    return submeshes[static_cast<size_t>(submesh)].bounds;
}

void Mesh::SetSubMeshBounds(int submesh, const Bounds& value) {
    if (submesh >= 0 && submesh < SubMeshCount()) {
        submeshes[static_cast<size_t>(submesh)].bounds = value;
    }
}

Bounds Mesh::ComputeSubMeshBounds(const SubMesh& submesh) const {
    Bounds result;
    for (uint32_t index : submesh.indices) {
        // Indices past the vertices are skipped one by one, so a triangle's valid corners still
        // count.
        if (index < vertices.size()) {
            result.Encapsulate(vertices[index]);
        }
    }
    return result;
}

void Mesh::UnionSubMeshBounds() {
    bounds = {};
    if (submeshes.empty()) {
        for (const glm::vec3& p : vertices) {
            bounds.Encapsulate(p);
        }
        return;
    }
    for (const SubMesh& submesh : submeshes) {
        bounds.Encapsulate(submesh.bounds);
    }
}

void Mesh::RecalculateBounds() {
    for (SubMesh& submesh : submeshes) {
        submesh.bounds = ComputeSubMeshBounds(submesh);
    }
    UnionSubMeshBounds();
}

size_t Mesh::TriangleCount() const {
    size_t total = 0;
    for (const SubMesh& submesh : submeshes) {
        // Rounded down per submesh: lists of 4 and 5 indices give 1 + 1 = 2, not 9 / 3 = 3.
        total += submesh.indices.size() / 3;
    }
    return total;
}
