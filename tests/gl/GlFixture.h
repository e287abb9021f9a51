#pragma once
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

// An offscreen GL context shared by the program, and an empty engine per test.
class GlFixture : public testing::Test {
public:
    static Window& GetWindow();

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Closed box with outward winding, one submesh.
    static std::shared_ptr<Mesh> BoxMesh(const glm::vec3& min, const glm::vec3& max);
    // Several boxes, one submesh each.
    static std::shared_ptr<Mesh> Boxes(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes);
    static std::shared_ptr<Material> Plain(const glm::vec4& color);
    static MeshRenderer* Show(const std::string& name, std::shared_ptr<Mesh> mesh, int layer = Layers::OBJECTS,
                              SceneObject* parent = nullptr);
};
