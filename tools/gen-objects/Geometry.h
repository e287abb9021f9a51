#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

// Triangle soups with outward winding ((b - a) x (c - a) points out of the solid), the
// convention the slicer's signed volumes rely on. Every solid made here is closed, so a plane
// through it has a closed cross-section for the cap builder.
struct Part {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;

    void Append(const Part& other);
    // Turns the part inside out (the inner wall of a shell, a hole in a solid).
    Part Reversed() const;
    void Colorize(const std::function<glm::vec4(const glm::vec3& p, const glm::vec3& n)>& f);
    void Transform(const glm::mat4& m);
};

// A closed 2D contour in the (u, v) plane of a frame, counter-clockwise.
using Contour = std::vector<glm::vec2>;

struct Frame {
    glm::vec3 origin{0.0f};
    glm::vec3 axis{1, 0, 0};  // extrusion direction
    glm::vec3 u{0, 0, 1};
    glm::vec3 v{0, 1, 0};
};

namespace Geometry {

// Superellipse contour: |u/a|^n + |v/b|^n = 1 around `center`; `nTop`/`bTop` shape the upper
// half separately (a loaf's dome), `steps` points.
Contour SuperEllipse(glm::vec2 center, float a, float bBottom, float bTop, float nBottom, float nTop, int steps);
Contour Circle(glm::vec2 center, float r, int steps);
// The part of a convex contour between v0 and v1 (a layer of a cake), as a convex contour.
Contour ClipSlab(const Contour& c, float v0, float v1);
// Moves every point towards `pivot` by `distance` (an inner wall of roughly even thickness).
Contour Inset(const Contour& c, glm::vec2 pivot, float distance);

// A closed solid: the contour swept along the frame's axis through `stations` (increasing t, the
// first and last are the ends), scaled about `pivot` by scale(t) (rounded ends), closed by flat
// caps. Side uv: (distance along the axis in contour lengths * uScale, contour fraction); caps:
// planar. Rings cost triangles in the renderer and in every cut, so a straight span needs none
// between its ends: put stations only where scale(t) bends.
Part Extrude(const Contour& c, const Frame& f, const std::vector<float>& stations, glm::vec2 pivot,
             const std::function<float(float)>& scale, float uScale = 1.0f);
// As above with `rings` even spans from t0 to t1.
Part Extrude(const Contour& c, const Frame& f, float t0, float t1, int rings, glm::vec2 pivot,
             const std::function<float(float)>& scale, float uScale = 1.0f);
// Stations from t0 to t1 for a profile rounded over the last `e` at each end (RoundEnds): `perEnd`
// spans at each end, even in the angle of its quarter circle (dense at the tip, where it bends),
// and one span across the straight middle.
std::vector<float> RoundedStations(float t0, float t1, float e, int perEnd);
// The stations of another part that fall inside [t0, t1], with t0 and t1 as the ends: an inner
// solid that must meet its outer wall's rings.
std::vector<float> StationsWithin(const std::vector<float>& stations, float t0, float t1);
// An open tube between two contours of equal point count, closed by ring-shaped end caps.
Part Tube(const Contour& outer, const Contour& inner, const Frame& f, float t0, float t1, int rings,
          float uScale = 1.0f);
// A box with flat faces, uv per face.
Part Box(glm::vec3 min, glm::vec3 max);
// A closed solid between two matching open curves of the frame's (u, v) plane (`inner` and
// `outer`, equal point counts, the band between them never crossing itself, as a spiral), swept
// from t0 to t1. Unlike Extrude its end caps are strips between the two curves, so the band
// need not be star-shaped.
Part Ribbon(const std::vector<glm::vec2>& inner, const std::vector<glm::vec2>& outer, const Frame& f, float t0,
            float t1);
// A ball of radius r stretched to `length` along the frame's axis (an egg, a seed, a cherry),
// centred at `center` (world), its poles slightly flattened so no triangle is degenerate.
Part Ellipsoid(glm::vec3 center, float radiusU, float radiusV, float length, const Frame& f, int steps, int perEnd);

}  // namespace Geometry
