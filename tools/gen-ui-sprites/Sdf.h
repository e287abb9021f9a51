#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

// Signed-distance shapes for drawing pictures: negative inside, positive outside, in the units the
// picture is drawn in (y down, as on screen). Angles are degrees, clockwise from +x on screen.
//
// Distances are exact for the primitives; the combinators (min/max) keep them exact outside a
// union and near every edge that survives, which is all that anti-aliasing and outlines need.
// References: Inigo Quilez, "2D distance functions" (segment, box, polygon, heart); the combinators
// are the usual min/max set operations on distance fields.
namespace Sdf {

using Vec = glm::vec2;
using Shape = std::function<float(Vec)>;

Shape Circle(Vec centre, float radius);
// Axis-aligned box around `centre` with half sizes `half`, corners rounded by `radius`.
Shape Box(Vec centre, Vec half, float radius = 0.0f);
// Box from its top-left corner and size, corners rounded by `radius`.
Shape Rect(float x, float y, float width, float height, float radius = 0.0f);
// A line with round caps and round joins, `width` wide; `closed` joins the last point to the first.
Shape Line(std::vector<Vec> points, float width, bool closed = false);
// Part of a circle's rim from `fromDeg` sweeping `sweepDeg` clockwise, stroked `width` wide with
// round caps.
Shape Arc(Vec centre, float radius, float fromDeg, float sweepDeg, float width);
// A filled simple polygon (either winding).
Shape Polygon(std::vector<Vec> points);
// A filled circular sector around `centre` from `fromDeg` sweeping `sweepDeg` clockwise (< 180).
Shape Sector(Vec centre, float radius, float fromDeg, float sweepDeg);
// A heart `width` wide with its bottom tip at `tip`, lobes upwards.
Shape Heart(Vec tip, float width);

Shape Union(std::vector<Shape> shapes);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
// Grows (positive) or shrinks (negative) a shape; growing also rounds its corners.
Shape Grow(Shape s, float by);
// The band `width` wide just inside the shape's edge.
Shape Outline(Shape s, float width);
// The band `width` wide centred on the shape's edge.
Shape Stroke(Shape s, float width);
Shape Rotate(Shape s, Vec about, float degrees);
Shape Move(Shape s, Vec by);

// Helpers for building point lists.
Vec Polar(Vec centre, float radius, float degrees);
Vec RotatePoint(Vec p, Vec about, float degrees);

}  // namespace Sdf
