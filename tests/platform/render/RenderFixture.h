#pragma once
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// One offscreen GL context for the whole test program; every test starts with an empty engine
// and no global shader state.
class RenderFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // An axis-aligned box with outward normals and white vertex colours; one submesh per face
    // pair when `splitSubmeshes`, else one.
    static std::shared_ptr<Mesh> Box(const glm::vec3& min, const glm::vec3& max, bool splitSubmeshes = false);
    static std::shared_ptr<Material> Colored(const glm::vec4& color, const std::string& shader = "Object");
    static MeshRenderer* AddRenderer(const std::string& name, std::shared_ptr<Mesh> mesh,
                                     std::vector<std::shared_ptr<Material>> materials, int layer = 0);
    // Orthographic camera at z = -10 looking along +z, clear colour (0, 0, 0, 0), no light.
    static Camera* OrthoCamera(float halfHeight, const glm::vec3& center = {0, 0, 0});
    // Renders `camera` into a fresh w x h target and returns the pixels (bottom row first).
    static std::vector<std::uint8_t> RenderToPixels(Camera& camera, int w, int h);
    static glm::vec4 Pixel(const std::vector<std::uint8_t>& px, int w, int x, int y);

public:
    static Window& GetWindow();
};
