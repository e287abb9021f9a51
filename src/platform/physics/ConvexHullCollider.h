#pragma once
#include "platform/physics/Collider.h"

#include <glm/vec3.hpp>

#include <vector>

// The convex hull of a point list in the object's own axes (a mesh's vertices), moved by
// `Center`. Bullet collides with a hull rounded by a margin; the hull is shrunk by that margin
// first (at most a quarter of its inner radius, so thin shapes keep a core), so the rounded
// shape rests where the points are, not a margin above.
class ConvexHullCollider : public Collider {
public:
    ConvexHullCollider() = default;
    explicit ConvexHullCollider(std::vector<glm::vec3> points);

    // Non-finite points are dropped. Fewer than four points that span a volume give a flat or
    // empty shape; an empty one collides with nothing and says so in the log.
    void SetPoints(std::vector<glm::vec3> points);
    const std::vector<glm::vec3>& Points() const { return points; }

    static constexpr float kMargin = 0.01f;
    static constexpr float kShrinkClamp = 0.25f;

private:
    bool BuildShape(const glm::vec3& scale, ShapePart& part) override;

    std::vector<glm::vec3> points;
    // The last hull computed and the scale it was computed for: rebuilding a body (a rigid body
    // added after the collider, a mass change) must not recompute the hull of thousands of points.
    struct Hull {
        glm::vec3 scale{0.0f};
        std::vector<glm::vec3> vertices;
        float margin = 0.0f;
        glm::vec3 centroid{0.0f};
        float volume = 0.0f;
    };
    Hull cache;
    bool cacheValid = false;
    bool warned = false;
};
