#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "slicer/SlicePlane.h"
#include "slicer/Triangle.h"
#include "slicer/Vertex.h"

// Splits triangles along a row of parallel planes, keeping every piece (the subdivision that
// lets a slice bend). Each triangle is cut once into the strips between consecutive planes, and
// each strip's part of it, a convex polygon of at most seven corners, is fanned into triangles:
// a triangle crossed by k planes gives at most 3 (k + 1) pieces however long it is. (Cutting
// plane after plane re-splits the pieces earlier planes made: about k^2 / 2 pieces for a long
// cap triangle.)
//
// Sides are decided as CutTable decides them: a corner within CutTable::SIDE_TOLERANCE of a
// plane is on it, and a new point is made only where an edge's ends lie strictly on opposite
// sides of a plane. Which points an edge gets therefore depends on its two ends alone, and each
// point is computed from the edge's lower end (by position), so the two triangles on an edge make
// the same points bit for bit and the pieces meet without cracks. A new point takes its texture
// coordinate, normal and colour linearly along its edge. Planes closer to the one before than
// three tolerances add nothing a bend could use and are taken as one.
class BandCutter {
public:
    // Whether the planes can be cut as one row: at least one, one finite normal, finite dists.
    static bool Applies(std::span<const SlicePlane> planes);

    // Requires Applies(planes). The planes may come in any order.
    explicit BandCutter(std::span<const SlicePlane> planes);

    // Working memory of one caller (one thread); reused from triangle to triangle.
    class Scratch {
        friend class BandCutter;
        struct Point {
            int32_t lo;  // first strip the point belongs to
            int32_t hi;  // last one
        };
        std::vector<Point> points;      // the triangle's outline, corners and cut points in order
        std::vector<Vertex> vertices;   // the outline's vertices (Cut only)
        std::vector<uint8_t> counts;    // per strip: outline points in it
        std::vector<uint32_t> members;  // per strip: up to MAX_CORNERS indices into `points`
    };

    struct Pieces {
        size_t triangles = 0;
        int32_t newVertices = 0;
    };

    // What Cut writes for `t`.
    Pieces Count(const Triangle& t, Scratch& scratch) const;

    // Writes Count(t).triangles pieces at `out` (advancing it), in strip order along the normal;
    // new vertices take ids lastId + 1 onwards, in outline order, and lastId is left at the last
    // one taken. A triangle no plane crosses is copied unchanged.
    void Cut(const Triangle& t, int32_t vertexData, int32_t& lastId, Triangle*& out, Scratch& scratch) const;

private:
    // A strip's polygon: three triangle corners and two points on each of its two planes.
    static constexpr size_t MAX_CORNERS = 7;

    struct Corners {
        float s[3];     // normal . position
        int32_t lo[3];  // first strip of each corner
        int32_t hi[3];  // last strip
    };

    // The number of planes a corner with normal . position = s lies strictly above (lo) and not
    // strictly below (hi).
    void Locate(float s, int32_t& lo, int32_t& hi) const;
    Corners LocateCorners(const Triangle& t) const;
    // True only when no plane crosses t (false may still mean uncrossed).
    bool Uncrossed(const Triangle& t) const;
    // Fills scratch.points with the outline and the counts and members of the strips the
    // triangle spans, from its lowest; returns how many it spans.
    size_t Outline(const Corners& c, Scratch& scratch) const;

    template <typename Inside>
    size_t PrefixLength(float s, Inside inside) const;

    std::vector<SlicePlane> planes;  // ascending along the normal, near duplicates dropped
    std::vector<float> dists;
    glm::vec3 normal{0.0f};
    float inverseStep = 0.0f;  // planes per unit of dist, to guess where a corner lies
};
