/*
 * Builds slice options from a plane and judges the meshes that come back: by enclosed volume, by
 * open edges, and by exact comparison with another slicer's output. The checks read only the
 * mesh's arrays, so they work on inputs and results alike.
 */
#pragma once
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "slicer/SlicePlane.h"
#include "slicer/SlicerOptions.h"
#include "slicer_reference/ClosedSurface.h"

// Checks on slicer output shared by the slicer tests.
namespace SliceChecks {

// Tests may pass a normal of any length but zero, which cannot be normalised.
inline SlicerOptions Options(const glm::vec3& point, const glm::vec3& normal) {
    SlicerOptions o;
    o.planeSlice = SlicePlane(point, glm::normalize(normal));
    return o;
}

// Adds up the signed tetrahedra between each triangle and the origin, in doubles. The sum is the
// enclosed volume only for a closed surface, positive when it is wound outwards. A negative
// lastSubmesh means up to the last one.
inline double Volume(const Mesh& mesh, int firstSubmesh = 0, int lastSubmesh = -1) {
    if (lastSubmesh < 0) {
        lastSubmesh = mesh.SubMeshCount() - 1;
    }
    const auto& v = mesh.GetVertices();
    double sum = 0.0;
    for (int s = firstSubmesh; s <= lastSubmesh; ++s) {
        const auto& idx = mesh.GetIndices(s);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            glm::dvec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
            sum += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    }
    return sum;
}

// Description of the first open edges of the surface made of the given submeshes, empty when closed.
inline std::string OpenEdges(const Mesh& mesh, const std::vector<int>& submeshes, bool allowPinches = false) {
    return ClosedSurface::OpenEdges(mesh, submeshes, allowPinches);
}

inline void ExpectSameMesh(const Mesh& x, const Mesh& y) {
    // Compares bytes, so even 0.0 against -0.0 counts as a difference. Empty arrays skip memcmp,
    // as their data pointer may be null.
    auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    EXPECT_TRUE(same(x.GetVertices(), y.GetVertices()));
    EXPECT_TRUE(same(x.GetUV(), y.GetUV()));
    EXPECT_TRUE(same(x.GetNormals(), y.GetNormals()));
    EXPECT_TRUE(same(x.GetColors(), y.GetColors()));
    EXPECT_EQ(x.GetIndexFormat(), y.GetIndexFormat());
    // The loop uses x's count to index y as well, so it must not run when they differ.
    ASSERT_EQ(x.SubMeshCount(), y.SubMeshCount());
    for (int s = 0; s < x.SubMeshCount(); ++s) {
        EXPECT_EQ(x.GetIndices(s), y.GetIndices(s)) << "submesh " << s;
        Bounds bx = x.GetSubMeshBounds(s), by = y.GetSubMeshBounds(s);
        EXPECT_EQ(bx.min, by.min);
        EXPECT_EQ(bx.max, by.max);
    }
}

}  // namespace SliceChecks
