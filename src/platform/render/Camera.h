#pragma once
#include "platform/core/Component.h"
#include "platform/render/Layers.h"
#include "platform/render/Ray.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class RenderTexture;
class Shader;

enum class CameraClearFlags { SKYBOX, SOLID_COLOR, DEPTH, NOTHING };

// A camera looks along its transform's forward axis (+z local) with +x to the right of the
// picture and +y up. Screen coordinates are pixels from the bottom-left corner of its target.
// Enabled cameras render every frame in order of `depth`; a disabled one renders only when
// Render() is called.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half height
    CameraClearFlags clearFlags = CameraClearFlags::SOLID_COLOR;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    std::uint32_t cullingMask = Layers::EVERYTHING;
    float depth = 0.0f;
    // Not owned: whoever set it releases it.
    RenderTexture* targetTexture = nullptr;
    bool allowHDR = false;
    bool allowMSAA = true;
    bool forceIntoRenderTexture = false;
    bool renderShadows = true;

    // Width / height of the target unless an aspect was set.
    float Aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    void ResetAspect() { aspectOverride = 0.0f; }
    int PixelWidth() const;
    int PixelHeight() const;

    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    Ray ScreenPointToRay(const glm::vec3& screen) const;
    // (x, y) in pixels, z the distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at pixel (x, y) that lies z units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    void Render();
    // Draws everything with `replacement` instead of each material's shader (properties kept).
    void RenderWithShader(std::shared_ptr<Shader> replacement);

    static Camera* Main();
    static const std::vector<Camera*>& All();
    void OnEnable() override;
    void OnDisable() override;

private:
    float aspectOverride = 0.0f;
};
