/*
 * Builds shapes as functions from a point to a signed distance: negative inside, zero on the edge,
 * positive outside. Basic shapes measure the distance themselves, while the combining functions
 * wrap other shapes and change either the distance they return or the point they are asked about.
 * Captures are held by value, so a shape can outlive the call that built it. The y axis points
 * down, so growing angles turn clockwise on screen.
 */
#include "Sdf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Sdf {

namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

float SegmentDistance(Vec p, Vec a, Vec b) {
    Vec pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    // The clamp makes points beyond an end measure to that end; a segment of zero length counts as
    // a point instead of dividing by 0.
    float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Angle of `v` in [0, 360), clockwise from +x on screen.
float AngleOf(Vec v) {
    float a = std::atan2(v.y, v.x) / DEG;
    return a < 0.0f ? a + 360.0f : a;
}

float Within360(float a) {
    // fmod keeps the sign, so -45 stays -45 here and becomes 315 below.
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

// With y down, -90 degrees is straight up.
Vec Polar(Vec centre, float radius, float degrees) {
    return centre + radius * Vec(std::cos(degrees * DEG), std::sin(degrees * DEG));
}

Vec RotatePoint(Vec p, Vec about, float degrees) {
    float c = std::cos(degrees * DEG), s = std::sin(degrees * DEG);
    Vec d = p - about;
    return about + Vec(c * d.x - s * d.y, s * d.x + c * d.y);
}

Shape Circle(Vec centre, float radius) {
    return [=](Vec p) { return glm::length(p - centre) - radius; };
}

Shape Box(Vec centre, Vec half, float radius) {
    // A radius above the smaller half would make the inner box negative, so it is capped, which
    // gives a capsule or a circle.
    radius = std::min({radius, half.x, half.y});
    Vec inner = half - Vec(radius);
    return [=](Vec p) {
        Vec q = glm::abs(p - centre) - inner;
        // The first term measures outside the inner box, the second inside it. For half {17, 30}
        // and radius 7, the centre gives -10 - 7 = -17, the depth to the nearest side.
        return glm::length(glm::max(q, Vec(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Rect(float x, float y, float width, float height, float radius) {
    return Box(Vec(x + width * 0.5f, y + height * 0.5f), Vec(width * 0.5f, height * 0.5f), radius);
}

Shape Line(std::vector<Vec> points, float width, bool closed) {
    float half = width * 0.5f;
    return [points = std::move(points), half, closed](Vec p) {
        float d = std::numeric_limits<float>::max();
        size_t n = points.size();
        // A single point draws a dot as wide as the line. With no points the distance stays huge
        // and nothing is drawn.
        if (n == 1) return glm::length(p - points[0]) - half;
        for (size_t i = 0; i + 1 < n; ++i) d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
        if (closed && n > 2) d = std::min(d, SegmentDistance(p, points[n - 1], points[0]));
        return d - half;
    };
}

Shape Arc(Vec centre, float radius, float fromDeg, float sweepDeg, float width) {
    Vec a = Polar(centre, radius, fromDeg), b = Polar(centre, radius, fromDeg + sweepDeg);
    float half = width * 0.5f;
    return [=](Vec p) {
        // Measuring from the start angle lets an arc cross 0 degrees: from -45 with sweep 90, a
        // point at 350 gives 35 and is on the arc.
        float rel = Within360(AngleOf(p - centre) - fromDeg);
        float d = rel <= sweepDeg ? std::abs(glm::length(p - centre) - radius)
                                  : std::min(glm::length(p - a), glm::length(p - b));
        return d - half;
    };
}

// Needs at least one point, and neighbouring points must differ because the projection divides by
// the edge's squared length. Either winding works.
Shape Polygon(std::vector<Vec> v) {
    return [v = std::move(v)](Vec p) {
        size_t n = v.size();
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            Vec e = v[j] - v[i], w = p - v[i];
            Vec b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            // Flips the sign for each edge that a horizontal ray from p crosses, so an odd number
            // of crossings means inside.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Shape Sector(Vec centre, float radius, float fromDeg, float sweepDeg) {
    Vec a = Polar(Vec(0.0f), 1.0f, fromDeg), b = Polar(Vec(0.0f), 1.0f, fromDeg + sweepDeg);
    return [=](Vec p) {
        Vec q = p - centre;
        float rel = Within360(AngleOf(q) - fromDeg);
        if (rel <= sweepDeg) {
            // Inside the wedge: the nearer of the rim and the two sides.
            float sideA = std::abs(a.x * q.y - a.y * q.x), sideB = std::abs(b.x * q.y - b.y * q.x);
            // The directions a and b have length 1, so the cross products are distances to the
            // sides. Beyond the rim the first term turns positive and wins.
            return std::max(glm::length(q) - radius, -std::min(sideA, sideB));
        }
        return std::min(SegmentDistance(q, Vec(0.0f), a * radius), SegmentDistance(q, Vec(0.0f), b * radius));
    };
}

Shape Heart(Vec tip, float width) {
    // The unit heart spans x in +-0.6036 and y in 0..1.1036 with y up.
    float scale = width / 1.2071f;
    return [=](Vec q) {
        Vec p((q.x - tip.x) / scale, (tip.y - q.y) / scale);
        // The heart is symmetric, so only its right half is measured.
        p.x = std::abs(p.x);
        float d;
        if (p.y + p.x > 1.0f) {
            // The lobe is a circle about (0.25, 0.75) with radius 0.354, which gives the half
            // width 0.6036.
            d = glm::length(p - Vec(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
        } else {
            Vec t = p - Vec(0.0f, 1.0f);
            Vec u = p - 0.5f * std::max(p.x + p.y, 0.0f);
            // The nearer of the notch at (0, 1) and the straight side y = x; points below that
            // side are outside.
            d = std::sqrt(std::min(glm::dot(t, t), glm::dot(u, u))) * (p.x - p.y > 0.0f ? 1.0f : -1.0f);
        }
        return d * scale;
    };
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](Vec p) {
        float d = std::numeric_limits<float>::max();
        // The nearest part wins. Where parts overlap this can understate the depth, which affects
        // an Outline around the union.
        for (auto& s : shapes) d = std::min(d, s(p));
        return d;
    };
}

Shape Intersect(Shape a, Shape b) {
    return [=](Vec p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape from, Shape cut) {
    // Negating a distance swaps inside and outside, so this keeps what lies in one shape and
    // outside the other.
    return [=](Vec p) { return std::max(from(p), -cut(p)); };
}

Shape Grow(Shape s, float by) {
    // With a true distance, growing rounds the outward corners by the same amount.
    return [=](Vec p) { return s(p) - by; };
}

Shape Outline(Shape s, float width) {
    return [=](Vec p) {
        float d = s(p);
        // Keeps depths from 0 to width: with width 6, d = -3 stays -3, but d = -10 becomes 4,
        // outside.
        return std::max(d, -(d + width));
    };
}

Shape Stroke(Shape s, float width) {
    float half = width * 0.5f;
    // The band straddles the edge: a circle of radius 31 stroked by 3 covers 29.5 to 32.5.
    return [=](Vec p) { return std::abs(s(p)) - half; };
}

Shape Rotate(Shape s, Vec about, float degrees) {
    // Turning the point backwards turns the shape forwards; Move shifts the point back for the
    // same reason.
    return [=](Vec p) { return s(RotatePoint(p, about, -degrees)); };
}

Shape Move(Shape s, Vec by) {
    return [=](Vec p) { return s(p - by); };
}

}  // namespace Sdf
