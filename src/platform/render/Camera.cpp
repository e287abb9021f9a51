/*
 * Builds view and projection matrices from the camera's transform and fields, and uses them to
 * convert between world points, pixels and rays. The matrices are computed on each call, so a
 * changed field counts at once. Enabled cameras sit in one shared list, in the order they were
 * enabled, which All() and Main() read. Drawing is handed to RenderPipeline.
 */
#include "platform/render/Camera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace {
std::vector<Camera*>& Live() {
    static std::vector<Camera*> live;
    return live;
}
}  // namespace

// This is the live list itself: enabling or disabling a camera while looping over it invalidates
// the iterators.
const std::vector<Camera*>& Camera::All() {
    return Live();
}

Camera* Camera::Main() {
    for (Camera* c : Live()) {
        if (c->GetSceneObject().Tag() == "MainCamera") return c;
    }
    // With no tagged camera, the one enabled longest is used, whatever its `depth`; null means
    // none is enabled.
    return Live().empty() ? nullptr : Live().front();
}

void Camera::OnEnable() {
    Live().push_back(this);
}
void Camera::OnDisable() {
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::Width();
}
int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::Height();
}

float Camera::Aspect() const {
    if (aspectOverride > 0.0f) return aspectOverride;
    // A height of 0 counts as 1 to avoid dividing by zero.
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight()));
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    glm::vec3 right = t.Right(), up = t.Up(), fwd = t.Forward(), pos = t.Position();
    // GL eye space: x right, y up, looking down -z.
    glm::mat4 v(1.0f);
    // glm indexes by column, then row, so `right` fills the first row. The last column moves the
    // camera to the origin: at z 5 looking along +z, a point at z 8 gets -8 + 5 = -3, three units
    // ahead.
    v[0][0] = right.x;
    v[1][0] = right.y;
    v[2][0] = right.z;
    v[0][1] = up.x;
    v[1][1] = up.y;
    v[2][1] = up.z;
    v[0][2] = -fwd.x;
    v[1][2] = -fwd.y;
    v[2][2] = -fwd.z;
    v[3][0] = -glm::dot(right, pos);
    v[3][1] = -glm::dot(up, pos);
    v[3][2] = glm::dot(fwd, pos);
    return v;
}

glm::mat4 Camera::ProjectionMatrix() const {
    float a = Aspect();
    // The near plane is kept above zero and the far plane beyond it, since equal planes would
    // divide by zero: near 5 with far 2 uses 5.0001 as far.
    float n = std::max(1e-4f, nearClipPlane);
    float f = std::max(n + 1e-4f, farClipPlane);
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n, f);
    return glm::perspective(glm::radians(fieldOfView), a, n, f);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    glm::mat4 inv = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
    // Maps pixels to -1..1: at width 800, x 200 gives -0.5.
    float nx = 2.0f * screen.x / static_cast<float>(PixelWidth()) - 1.0f;
    float ny = 2.0f * screen.y / static_cast<float>(PixelHeight()) - 1.0f;
    // The pixel is taken back to the world on the near and far planes, and the ray runs from one
    // to the other. It therefore starts on the near plane, not at the camera, and `screen.z` is
    // not used.
    glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return Ray{pa, glm::normalize(pb - pa)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ProjectionMatrix() * WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    // In perspective w is 0 for a point level with the camera, which would divide by zero. Behind
    // the camera w is negative and x and y come out mirrored; a negative z tells the caller so.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    glm::vec3 ndc = glm::vec3(clip) / w;
    float z = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(PixelHeight()), z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Ray r = ScreenPointToRay(screen);
    glm::vec3 pos = GetTransform().Position(), fwd = GetTransform().Forward();
    float along = glm::dot(r.direction, fwd);
    if (std::abs(along) < 1e-9f) return r.origin;
    // Depth is measured along the forward axis, not along the ray. For z 10, a ray starting at
    // depth 0.3 with `along` 0.97 needs t = 9.7 / 0.97 = 10.
    float t = (screen.z - glm::dot(r.origin - pos, fwd)) / along;
    return r.GetPoint(t);
}

void Camera::Render() {
    RenderPipeline::RenderCamera(*this, nullptr);
}

void Camera::RenderWithShader(std::shared_ptr<Shader> replacement) {
    RenderPipeline::RenderCamera(*this, std::move(replacement));
}
