/*
 * Implements the helpers that render tests share: opening the offscreen GL context, resetting
 * state before and after each test, building small scenes, and reading pixels back. Cameras are
 * created disabled and drawn on request into a temporary target, whose bytes are then looked up by
 * pixel coordinates.
 */
#include "RenderFixture.h"

#include "support/BoxMeshes.h"
#include "support/OffscreenGl.h"

#include "platform/core/Paths.h"
#include "platform/render/RenderPipeline.h"

#include <cstdlib>

Window& RenderFixture::GetWindow() {
    return OffscreenGl::GetWindow();
}

void RenderFixture::SetUpTestSuite() {
    ASSERT_TRUE(OffscreenGl::Open()) << "no offscreen GL context";
}

void RenderFixture::SetUp() {
    ASSERT_TRUE(GetWindow().IsOpen());
    OffscreenGl::ResetState();
}

void RenderFixture::TearDown() {
    OffscreenGl::ResetState();
}

std::shared_ptr<Mesh> RenderFixture::Box(const glm::vec3& mn, const glm::vec3& mx, bool split) {
    // Split: one submesh per face axis.
    return BoxMeshes(
        {{mn, mx}}, split ? 3 : 1, [split](size_t, int axis) { return split ? axis : 0; }, true);
}

std::shared_ptr<Material> RenderFixture::Colored(const glm::vec4& color, const std::string& shader) {
    auto s = Shader::Find(shader);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(s) << shader;
    auto m = std::make_shared<Material>(s);
    m->SetColor(color);
    return m;
}

MeshRenderer* RenderFixture::AddRenderer(const std::string& name, std::shared_ptr<Mesh> mesh,
                                         std::vector<std::shared_ptr<Material>> materials, int layer) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(layer);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetMaterials(std::move(materials));
    return r;
}

Camera* RenderFixture::OrthoCamera(float halfHeight, const glm::vec3& center) {
    SceneObject* o = SceneObject::Create("camera");
    // With the clip planes below, the view covers depths from 9.9 in front of the centre to 90
    // behind it.
    o->GetTransform().SetPosition(center + glm::vec3(0, 0, -10));
    auto* c = o->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = halfHeight;
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 100.0f;
    c->clearFlags = CameraClearFlags::SOLID_COLOR;
    c->backgroundColor = glm::vec4(0.0f);
    // Keeps the camera out of passes that draw every enabled camera; tests render it explicitly or
    // enable it for one pass.
    c->SetEnabled(false);
    return c;
}

std::vector<std::uint8_t> RenderFixture::RenderToPixels(Camera& camera, int w, int h) {
    RenderTexture rt(w, h, 24);
    camera.targetTexture = &rt;
    camera.Render();
    // The target is a local, so the camera must let go of it before this function returns.
    camera.targetTexture = nullptr;
    return rt.ReadPixels();
}

glm::vec4 RenderFixture::Pixel(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    // Four bytes per pixel, row by row: in a 64-wide image, x = 10, y = 32 starts at byte (32 * 64
    // + 10) * 4 = 8232. The coordinates are not checked, so they must lie inside the image.
    const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}
