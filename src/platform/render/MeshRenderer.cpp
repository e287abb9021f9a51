/*
 * Keeps the list of enabled renderers that the pipeline walks to collect draws, and computes the
 * world box it uses for sorting and shadow fitting.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace {
std::vector<MeshRenderer*>& Live() {
    static std::vector<MeshRenderer*> live;
    return live;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Live();
}

void MeshRenderer::OnEnable() {
    Live().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Bounds MeshRenderer::GetBounds() const {
    Bounds out;
    if (!mesh) return out;
    const Bounds& b = mesh->GetBounds();
    if (b.IsEmpty()) return out;
    glm::mat4 m = GetTransform().LocalToWorldMatrix();
    // The bits of i pick min or max per axis: i = 5 is (max.x, min.y, max.z). Under rotation any
    // corner can become the extreme one.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(c, 1.0f)));
    }
    return out;
}
