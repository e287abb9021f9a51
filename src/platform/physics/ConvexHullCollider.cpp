#include "platform/physics/ConvexHullCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace {

// A hull with no volume (flat points) still gets a thin skin to collide with.
constexpr float kMinMargin = 0.001f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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

}  // namespace

ConvexHullCollider::ConvexHullCollider(std::vector<glm::vec3> points) { SetPoints(std::move(points)); }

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
        if (!scaled.empty()) {
            btConvexHullComputer hull;
            int count = static_cast<int>(scaled.size());
            float shrunk = hull.compute(&scaled[0].x, sizeof(glm::vec3), count, kMargin, kShrinkClamp);
            if (shrunk < 0.0f || hull.vertices.size() == 0) {
                shrunk = hull.compute(&scaled[0].x, sizeof(glm::vec3), count, 0.0f, 0.0f);
            }
            if (shrunk >= 0.0f && hull.vertices.size() > 0) {
                for (int i = 0; i < hull.vertices.size(); ++i) cache.vertices.push_back(ToGlm(hull.vertices[i]));
                cache.margin = std::max(kMinMargin, shrunk);
                MeasureHull(hull, cache.volume, cache.centroid);
            }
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
