#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletMath.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace {
// A box thinner than this would be a plane; Bullet needs some thickness.
constexpr float kMinHalfExtent = 1e-4f;
// Bullet's default margin (0.04) eats into boxes thinner than it; boxes keep their outer size
// whatever the margin, so only the margin shrinks for thin ones.
constexpr float kMaxMargin = 0.04f;
}  // namespace

void BoxCollider::SetSize(const glm::vec3& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) return;
    size = glm::abs(value);
    ShapeChanged();
}

bool BoxCollider::BuildShape(const glm::vec3& scale, ShapePart& part) {
    glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(std::min(kMaxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    part.shape = std::move(box);
    part.offset = Center() * scale;
    part.centroid = part.offset;
    part.volume = 8.0f * half.x * half.y * half.z;
    return true;
}
