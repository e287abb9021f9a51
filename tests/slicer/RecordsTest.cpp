/*
 * Pins down the small value types the slicer is built on: how vertices compare, hash and
 * interpolate on a split edge, how a triangle gets its volume, and how edges, planes and uv ranges
 * behave at their limits. Expected values are worked out by hand from simple coordinates. The last
 * test has parallel jobs draw ids from one shared counter and checks that none is lost or given
 * twice.
 */
#include <cmath>
#include <unordered_set>

#include <gtest/gtest.h>

#include "platform/jobs/JobSystem.h"
#include "slicer/Edge.h"
#include "slicer/NativeCounter.h"
#include "slicer/SlicePlane.h"
#include "slicer/TextureRegion.h"
#include "slicer/Triangle.h"
#include "slicer/UVMap.h"
#include "slicer/Vertex.h"
#include "slicer/VertexData.h"

namespace {

// Arguments left out are zero vectors, so a test only spells out the fields it looks at.
Vertex At(int id, glm::vec3 p, glm::vec2 uv = {}, glm::vec3 n = {}, glm::vec4 c = {}) {
    return Vertex(id, p, uv, n, c);
}

// uvA = (1, 0), uvB = (0, 1), uvC = (0, 0): a new vertex's uv then reads back its barycentric
// weights (u, v) of corners A and B.
Triangle WeightProbe(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return Triangle(At(0, a, {1, 0}), At(1, b, {0, 1}), At(2, c, {0, 0}));
}

}  // namespace

TEST(VertexTest, EqualityIsPositionalWithinTolerance) {
    Vertex a = At(1, {1, 2, 3}, {0.1f, 0.2f}, {0, 1, 0}, {1, 0, 0, 1});
    // Off by 0.00009 on all axes at once and different in id, uv, normal and colour: still equal,
    // because == looks at the position alone.
    Vertex b = At(7, {1.00009f, 2.00009f, 3.00009f}, {0.9f, 0.9f}, {1, 0, 0}, {0, 1, 0, 1});
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    for (int axis = 0; axis < 3; ++axis) {
        Vertex c = a;
        // On a single axis 0.0002 is already too far, so each axis is shown to take part in the
        // comparison.
        c.pos[axis] += 0.0002f;
        EXPECT_FALSE(a == c) << "axis " << axis;
        EXPECT_TRUE(a != c);
    }
}

TEST(VertexTest, EqualsAndHashAreExactOverAllFields) {
    Vertex a = At(1, {1, 2, 3}, {0.1f, 0.2f}, {0, 1, 0}, {1, 0, 0, 1});
    Vertex same = a;
    EXPECT_TRUE(a.Equals(same));
    EXPECT_EQ(a.GetHashCode(), same.GetHashCode());

    Vertex otherId = a;
    otherId.id = 2;
    Vertex otherColor = a;
    otherColor.color.w = 0.5f;
    Vertex nearPos = a;
    nearPos.pos.x += 0.00001f;
    EXPECT_FALSE(a.Equals(otherId));
    EXPECT_FALSE(a.Equals(otherColor));
    EXPECT_FALSE(a.Equals(nearPos));

    // 0.0 and -0.0 compare equal but have different bits. A hash over the raw bits would break the
    // rule that equal keys hash alike.
    Vertex zero = At(0, {0, 0, 0});
    Vertex negativeZero = At(0, {-0.0f, 0, 0});
    EXPECT_TRUE(zero.Equals(negativeZero));
    EXPECT_EQ(zero.GetHashCode(), negativeZero.GetHashCode());

    // The set is given Equals explicitly, since its default would be ==, whose tolerance does not
    // fit an exact hash.
    std::unordered_set<Vertex, std::hash<Vertex>,
                       decltype([](const Vertex& x, const Vertex& y) { return x.Equals(y); })>
        set;
    set.insert(a);
    set.insert(same);
    set.insert(otherId);
    // The copy merges with a, while the vertex with another id stays separate.
    EXPECT_EQ(set.size(), 2u);
}

TEST(VertexTest, ConstructorsZeroWhatTheyDoNotSet) {
    Vertex v(5, {1, 2, 3});
    EXPECT_EQ(v.id, 5);
    EXPECT_EQ(v.uv, glm::vec2(0));
    EXPECT_EQ(v.normal, glm::vec3(0));
    EXPECT_EQ(v.color, glm::vec4(0));
}

// A split vertex takes uv and normal from its position inside the triangle, but colour from the
// fraction along the edge. Mixing the two up would go unnoticed for points on the a-b edge, so
// other edges are tried as well.
TEST(VertexTest, SplitVertexTakesBarycentricUvAndNormalButEdgeLinearColour) {
    // Tilted triangle so that all three projection branches are reachable by rotating it.
    const glm::vec3 corners[3][3] = {
        {{0, 0, 0}, {0, 2, 0}, {0, 0, 2}},  // largest in (y, z): |m.x| wins
        {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}},  // (x, z): m.y < 0 side
        {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},  // (x, y)
    };
    for (const auto& c : corners) {
        Triangle t = WeightProbe(c[0], c[1], c[2]);
        Vertex a = t.VertexA();
        Vertex b = t.VertexB();
        // Corners give unit weights.
        for (int k = 0; k < 3; ++k) {
            Vertex v(9, c[k], 0.0f, t, a, b, static_cast<int32_t>(VertexData::UV));
            // The weights at a corner are 1 for that corner and 0 for the others, so each corner
            // must read back its own probe uv. The fraction stays 0 throughout, which shows that
            // uv does not depend on it.
            glm::vec2 expected = k == 0 ? glm::vec2(1, 0) : (k == 1 ? glm::vec2(0, 1) : glm::vec2(0, 0));
            EXPECT_NEAR(v.uv.x, expected.x, 1e-6f);
            EXPECT_NEAR(v.uv.y, expected.y, 1e-6f);
        }
        // Midpoint of B-C: (0, 0.5, 0.5).
        Vertex mid(9, (c[1] + c[2]) * 0.5f, 0.5f, t, t.VertexB(), t.VertexC(), static_cast<int32_t>(VertexData::UV));
        // Weights (0, 0.5, 0.5) on the uvs (1, 0), (0, 1), (0, 0) give (0, 0.5).
        EXPECT_NEAR(mid.uv.x, 0.0f, 1e-6f);
        EXPECT_NEAR(mid.uv.y, 0.5f, 1e-6f);
    }

    // Now with normals and colours too. At (1, 0, 0) the weights are 0.75, 0.25 and 0, and the
    // fraction from a to b is 0.25, so both ways of interpolating agree here.
    Vertex a = At(0, {0, 0, 0}, {0, 0}, {1, 0, 0}, {1, 0, 0, 1});
    Vertex b = At(1, {4, 0, 0}, {1, 0}, {0, 1, 0}, {0, 1, 0, 0});
    Vertex c = At(2, {0, 4, 0}, {0, 1}, {0, 0, 1}, {0, 0, 1, 1});
    Triangle t(a, b, c);
    glm::vec3 p(1, 0, 0);  // a quarter of the way from a to b
    Vertex all(3, p, 0.25f, t, a, b, static_cast<int32_t>(VertexData::ALL));
    EXPECT_FLOAT_EQ(all.uv.x, 0.25f);
    EXPECT_FLOAT_EQ(all.uv.y, 0.0f);
    // The normal is the plain weighted sum (0.75, 0.25, 0), about 0.79 long: it is not normalised
    // again.
    EXPECT_FLOAT_EQ(all.normal.x, 0.75f);
    EXPECT_FLOAT_EQ(all.normal.y, 0.25f);
    EXPECT_FLOAT_EQ(all.color.x, 0.75f);
    EXPECT_FLOAT_EQ(all.color.y, 0.25f);
    EXPECT_FLOAT_EQ(all.color.w, 0.75f);
    EXPECT_EQ(all.id, 3);
    EXPECT_EQ(all.pos, p);

    // Colour follows the edge, not the weights: ask for colour along c -> a at the same point.
    Vertex colourOnly(3, p, 0.25f, t, c, a, static_cast<int32_t>(VertexData::COLOR));
    EXPECT_EQ(colourOnly.uv, glm::vec2(0));
    EXPECT_EQ(colourOnly.normal, glm::vec3(0));
    // 0.75 of c's blue and 0.25 of a's red. Weights from the position would have given 0.75 red.
    EXPECT_FLOAT_EQ(colourOnly.color.z, 0.75f);
    EXPECT_FLOAT_EQ(colourOnly.color.x, 0.25f);

    // Without flags no channel is filled, even though the triangle has them all.
    Vertex none(3, p, 0.25f, t, a, b, 0);
    EXPECT_EQ(none.uv, glm::vec2(0));
    EXPECT_EQ(none.color, glm::vec4(0));

    // The tangent flag alone must not switch on any of the other channels.
    Vertex tangentOnly(3, p, 0.25f, t, a, b, static_cast<int32_t>(VertexData::TANGENT));
    EXPECT_EQ(tangentOnly.uv, glm::vec2(0));
    EXPECT_EQ(tangentOnly.normal, glm::vec3(0));
    EXPECT_EQ(tangentOnly.color, glm::vec4(0));
}

// All three corners lie on the x axis, so the area is zero and barycentric weights would divide by
// it. The result must be the mix of a and b at 0.25 instead, with nothing of c's uv (5, 5) in it.
TEST(VertexTest, DegenerateTriangleFallsBackToTheEdgeInsteadOfNaN) {
    Vertex a = At(0, {0, 0, 0}, {0, 0}, {1, 0, 0});
    Vertex b = At(1, {2, 0, 0}, {1, 1}, {0, 1, 0});
    Vertex c = At(2, {1, 0, 0}, {5, 5}, {0, 0, 1});
    Triangle flat(a, b, c);
    Vertex v(3, {0.5f, 0, 0}, 0.25f, flat, a, b, static_cast<int32_t>(VertexData::ALL));
    EXPECT_FLOAT_EQ(v.uv.x, 0.25f);
    EXPECT_FLOAT_EQ(v.uv.y, 0.25f);
    EXPECT_FLOAT_EQ(v.normal.x, 0.75f);
    EXPECT_TRUE(std::isfinite(v.normal.z));
}

// The volume is that of the tetrahedron between the triangle and the origin, a · (b × c) / 6. It
// stays 0 until CalculateSignedVolume is called.
TEST(TriangleTest, SignedVolume) {
    Triangle t(Vertex(0, {1, 0, 0}), Vertex(1, {0, 1, 0}), Vertex(2, {0, 0, 1}));
    EXPECT_EQ(t.volume, 0.0f);
    t.CalculateSignedVolume();
    EXPECT_FLOAT_EQ(t.volume, 1.0f / 6.0f);
    EXPECT_EQ(t.volume, 1.0f * 0.16666667f);

    // Swapping two corners turns the winding round and must flip the sign exactly, so that
    // opposite faces can cancel.
    Triangle reversed(Vertex(0, {1, 0, 0}), Vertex(2, {0, 0, 1}), Vertex(1, {0, 1, 0}));
    reversed.CalculateSignedVolume();
    EXPECT_EQ(reversed.volume, -t.volume);

    // A corner at the origin leaves a flat tetrahedron, hence exactly 0.
    Triangle throughOrigin(Vertex(0, {0, 0, 0}), Vertex(1, {1, 0, 0}), Vertex(2, {0, 1, 3}));
    throughOrigin.CalculateSignedVolume();
    EXPECT_EQ(throughOrigin.volume, 0.0f);
}

TEST(RecordsTest, EdgePlaneRegionAndMap) {
    Edge e(Vertex(1, {0, 0, 0}), Vertex(2, {1, 0, 0}));
    // Flip changes the edge itself and returns the result, so e and flipped now both start at
    // vertex 2.
    Edge flipped = e.Flip();
    EXPECT_EQ(e.vA.id, 2);
    EXPECT_EQ(e.vB.id, 1);
    EXPECT_EQ(flipped.vA.id, 2);

    SlicePlane plane({1, 2, 3}, {0, 1, 0});
    // dist is normal · position: 0 * 1 + 1 * 2 + 0 * 3 = 2.
    EXPECT_EQ(plane.dist, 2.0f);
    EXPECT_EQ(plane.position, glm::vec3(1, 2, 3));

    // The region runs from 1 to 0 in x, so it mirrors: 1 + 0.25 * (0 - 1) = 0.75.
    EXPECT_EQ(TextureRegion({1, 0}, {0, 1}).Map({0.25f, 0.25f}), glm::vec2(0.75f, 0.25f));
    EXPECT_EQ(TextureRegion({0, 0}, {1, 1}).Map({0.25f, 0.5f}), glm::vec2(0.25f, 0.5f));
}

TEST(RecordsTest, UVMapPicksItsRangeAndNeverDividesByZero) {
    UVMap map;
    map.minGlobal = {-1, -2};
    map.maxGlobal = {1, 2};
    map.minLocal = {0, 0};
    map.maxLocal = {0.5f, 0.0f};
    EXPECT_EQ(map.Min(), glm::vec2(0, 0));
    EXPECT_EQ(map.Max(), glm::vec2(0.5f, 0));
    // The y range is empty, 0 - 0, and is raised to 0.001 so that dividing by it stays finite.
    EXPECT_EQ(map.Diff(), glm::vec2(0.5f, 0.001f));
    map.useGlobal = true;
    EXPECT_EQ(map.Min(), glm::vec2(-1, -2));
    EXPECT_EQ(map.Diff(), glm::vec2(2, 4));

    UVMap empty;
    // The inverted range of a minimum and maximum search that saw no point. Its difference
    // overflows to minus infinity and must also become 0.001.
    empty.minLocal = {3.4028235e38f, 3.4028235e38f};
    empty.maxLocal = {-3.4028235e38f, -3.4028235e38f};
    EXPECT_EQ(empty.Diff(), glm::vec2(0.001f, 0.001f));
    UVMap nan;
    // Every ordered comparison with NaN is false, so the lower limit has to be written in a way
    // that still replaces it.
    nan.maxLocal = {std::nanf(""), 1.0f};
    EXPECT_EQ(nan.Diff(), glm::vec2(0.001f, 1.0f));
}

TEST(NativeCounterTest, CountsAndHandsOutUniqueIdsConcurrently) {
    NativeCounter counter(Allocator::TEMP_JOB);
    EXPECT_TRUE(counter.IsCreated());
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(counter.Label(), Allocator::TEMP_JOB);
    EXPECT_EQ(counter.Increment(), 1);
    // Ids given out from here on start at 101.
    counter.SetCount(100);

    constexpr size_t n = 20000;
    std::vector<int32_t> got(n);
    // The view counts on the same number as the counter, which is why the total can be read from
    // the counter afterwards.
    NativeCounter::Concurrent view = counter;
    JobSystem::ParallelFor(n, 64, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            // Each index belongs to one range only, so the jobs write to got without a lock.
            got[i] = view.Increment();
        }
    });
    EXPECT_EQ(counter.Count(), 100 + static_cast<int32_t>(n));
    // Which job gets which id is open. Once sorted, the ids must be 101 to 20100 without gap or
    // repeat.
    std::sort(got.begin(), got.end());
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(got[i], 101 + static_cast<int32_t>(i));
    }
    counter.Dispose();
    EXPECT_FALSE(counter.IsCreated());
}
