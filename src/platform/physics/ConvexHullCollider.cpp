#include "platform/physics/ConvexHullCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A hull with no volume (flat points) still gets a thin skin to collide with.
constexpr float kMinMargin = 0.001f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Volume and centroid of a closed hull, from a fan of tetrahedra over its faces.
void MeasureHull(const btConvexHullComputer& hull, float& volume, glm::vec3& centroid) {
    volume = 0.0f;
    centroid = glm::vec3(0.0f);
    glm::vec3 mean{0.0f};
    for (int i = 0; i < hull.vertices.size(); ++i) mean += ToGlm(hull.vertices[i]);
    mean /= static_cast<float>(std::max(1, hull.vertices.size()));
    const glm::vec3 ref = mean;  // inside the hull, so every tetrahedron has the face's orientation
    double vol = 0.0;
    glm::dvec3 moment{0.0};
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        glm::vec3 a = ToGlm(hull.vertices[first->getSourceVertex()]);
        const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
        glm::vec3 b = ToGlm(hull.vertices[e->getSourceVertex()]);
        for (e = e->getNextEdgeOfFace(); e != first; e = e->getNextEdgeOfFace()) {
            glm::vec3 c = ToGlm(hull.vertices[e->getSourceVertex()]);
            double v = glm::dot(glm::dvec3(a - ref), glm::cross(glm::dvec3(b - ref), glm::dvec3(c - ref))) / 6.0;
            vol += v;
            moment += v * glm::dvec3(a + b + c + ref) / 4.0;
            b = c;
        }
    }
    if (std::abs(vol) > 1e-12) {
        volume = static_cast<float>(std::abs(vol));
        centroid = glm::vec3(moment / vol);
    } else {
        centroid = mean;
    }
}

// A face plane n·x = d with n the outward unit normal.
struct Plane {
    glm::dvec3 normal;
    double offset;
};

// Planes of a hull's faces, each seen from `inside` as facing away. Newell's normal of the whole
// face loop, so a face of many points is as exact as a triangle.
std::vector<Plane> FacePlanes(const btConvexHullComputer& hull, const glm::dvec3& inside) {
    std::vector<Plane> planes;
    planes.reserve(static_cast<size_t>(hull.faces.size()));
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = first;
        glm::dvec3 n{0.0};
        glm::dvec3 sum{0.0};
        int count = 0;
        do {
            glm::dvec3 a(ToGlm(hull.vertices[e->getSourceVertex()]));
            glm::dvec3 b(ToGlm(hull.vertices[e->getTargetVertex()]));
            n += glm::dvec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
            sum += a;
            ++count;
            e = e->getNextEdgeOfFace();
        } while (e != first && count <= hull.edges.size());
        double length = glm::length(n);
        if (!(length > 0.0)) continue;
        n /= length;
        double d = glm::dot(n, sum / static_cast<double>(count));
        if (d < glm::dot(n, inside)) {
            n = -n;
            d = -d;
        }
        planes.push_back({n, d});
    }
    return planes;
}

// Vertices of the hull with every face moved inward by `amount` (Bullet's shrink gives the same
// shape, but its face-by-face shifting cost milliseconds on a hull of a few hundred faces). Through the polar
// dual about the inner point c: face n·x = d becomes the point n / (d - amount - n·c), and each
// face m·q = e of the hull of those points is a vertex c + m / e of the shrunk hull. c must lie
// deeper than `amount` inside every face. Empty when the dual hull fails.
std::vector<glm::vec3> ShrunkVertices(const std::vector<Plane>& planes, const glm::dvec3& c, double amount) {
    std::vector<glm::dvec3> dual;
    dual.reserve(planes.size());
    for (const Plane& p : planes) dual.push_back(p.normal / (p.offset - amount - glm::dot(p.normal, c)));
    std::vector<glm::vec3> vertices;
    if (dual.size() < 4) return vertices;
    btConvexHullComputer hull;
    if (hull.compute(&dual[0].x, sizeof(glm::dvec3), static_cast<int>(dual.size()), 0.0f, 0.0f) < 0.0f) return vertices;
    for (const Plane& f : FacePlanes(hull, glm::dvec3(0.0))) {
        if (f.offset > 0.0) vertices.push_back(glm::vec3(c + f.normal / f.offset));
    }
    return vertices;
}

}  // namespace

ConvexHullCollider::ConvexHullCollider(std::vector<glm::vec3> hull) {
    SetPoints(std::move(hull));
}

void ConvexHullCollider::SetPoints(std::vector<glm::vec3> value) {
    std::erase_if(value, [](const glm::vec3& p) { return !Finite(p); });
    points = std::move(value);
    cacheValid = false;
    warned = false;
    ShapeChanged();
}

bool ConvexHullCollider::BuildShape(const glm::vec3& scale, ShapePart& part) {
    if (!cacheValid || cache.scale != scale) {
        cacheValid = true;
        cache = Hull{};
        cache.scale = scale;
        std::vector<glm::vec3> scaled(points.size());
        for (size_t i = 0; i < points.size(); ++i) scaled[i] = points[i] * scale;
        btConvexHullComputer hull;
        if (!scaled.empty() &&
            hull.compute(&scaled[0].x, sizeof(glm::vec3), static_cast<int>(scaled.size()), 0.0f, 0.0f) >= 0.0f &&
            hull.vertices.size() > 0) {
            // Mass follows the hull itself: the shrunk hull grown by its margin is that shape again.
            MeasureHull(hull, cache.volume, cache.centroid);
            const glm::dvec3 c(cache.centroid);
            std::vector<Plane> planes = FacePlanes(hull, c);
            double depth = std::numeric_limits<double>::infinity();
            for (const Plane& p : planes) depth = std::min(depth, p.offset - glm::dot(p.normal, c));
            double shrink = cache.volume > 0.0f && depth > 0.0 ? std::min<double>(kMargin, kShrinkClamp * depth) : 0.0;
            // Below the thinnest skin a shrink changes nothing that matters (and a nearly flat
            // hull's dual is ill-conditioned).
            if (shrink >= kMinMargin) cache.vertices = ShrunkVertices(planes, c, shrink);
            if (cache.vertices.size() < 4) {
                shrink = 0.0;  // flat, or the dual failed: the hull as it is, with a thin skin
                cache.vertices.clear();
                for (int i = 0; i < hull.vertices.size(); ++i) cache.vertices.push_back(ToGlm(hull.vertices[i]));
            }
            cache.margin = std::max(kMinMargin, static_cast<float>(shrink));
        }
    }
    if (cache.vertices.empty()) {
        if (!warned) {
            warned = true;
            Log::Warning("#ConvexHullCollider# '" + GetSceneObject().Name() + "' has no usable points (" +
                         std::to_string(points.size()) + " given); it collides with nothing");
        }
        return false;
    }
    auto shape = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& v : cache.vertices) shape->addPoint(ToBt(v), false);
    shape->recalcLocalAabb();
    shape->setMargin(cache.margin);
    part.shape = std::move(shape);
    part.offset = Center() * scale;
    part.centroid = cache.centroid + part.offset;
    part.volume = cache.volume;
    return true;
}
