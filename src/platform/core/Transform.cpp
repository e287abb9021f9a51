/*
 * Stores placement as local position, rotation and scale, and derives world values by recursing up
 * the parent chain on each call, so there is no cache to invalidate. The world setters go the
 * other way, converting through the parent's inverse before they write the local fields.
 * Reparenting hands the change of hierarchy to the owning scene object, and sibling order is the
 * order of the list that object returns.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>

namespace Euler {

glm::quat ToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. FromQuat's matrix terms rely on this exact order, so the
    // two must change together.
    return qy * qx * qz;
}

glm::vec3 FromQuat(const glm::quat& q) {
    // Inverse of ToQuat (R = Ry * Rx * Rz), angles wrapped to [0, 360).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes by column first, so m[2][1] is row 1 of column 2, which is -sin(x) for this
    // order of turns.
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or 270 degrees the Y and Z turns share an axis and only their combination
        // can be recovered, so all of it goes to Y and Z is reported as 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // Collapses values a hair below a full turn, so -0.0001 degrees reads as 0 rather than
        // 359.9999.
        if (deg >= 359.9995f) deg = 0.0f;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace Euler

glm::vec3 Transform::LocalEulerAngles() const {
    return Euler::FromQuat(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = Euler::ToQuat(degrees);
}

void Transform::ResetLocal() {
    localPosition = glm::vec3(0.0f);
    localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    localScale = glm::vec3(1.0f);
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

glm::quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

glm::vec3 Transform::LossyScale() const {
    // A plain product per axis up the chain. It ignores rotation, so below a rotated parent with
    // uneven scale it only approximates what the world matrix does.
    return parent ? parent->LossyScale() * localScale : localScale;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const glm::quat& world) {
    // World is parent times local, so the local rotation is the parent's inverse times world.
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const {
    return Euler::FromQuat(Rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // With w = 0 the translation column drops out; points use w = 1 to keep it.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(v, 0.0f));
}

Transform* Transform::Find(std::string_view name) const {
    // Direct children only; the first match in list order wins.
    for (Transform* c : children) {
        if (c->owner.Name() == name) return c;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child. SetParent relies on that
    // to refuse parenting a transform to itself.
    for (const Transform* t = this; t; t = t->parent) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before the move, while the old parent chain still defines the world values.
    glm::vec3 pos = Position();
    glm::quat rot = Rotation();
    glm::vec3 scale = LossyScale();
    owner.MoveUnder(newParent ? &newParent->owner : nullptr);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 3 stores 2. A
        // zero axis cannot be divided out, so there the world value is stored as it is.
        localScale = glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                               ps.z != 0 ? scale.z / ps.z : scale.z);
    }
}

int Transform::GetSiblingIndex() const {
    const auto& list = owner.SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    // A transform missing from the list also reports 0.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = owner.SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the index counts among the other siblings: in a list of three, 5
    // becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(owner.SiblingList().size()));
}
